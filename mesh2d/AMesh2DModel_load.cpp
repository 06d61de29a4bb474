/*
 * Loads a model buffer into an existing model. The file loader parses the buffer into model data,
 * the model takes that data, and the model's context is then built from it. Any loader status
 * other than Ok is returned unchanged.
 */
#include "mesh2d/AMesh2DModel.h"
#include "mesh2d/ModelContext.h"
#include "mesh2d/io/ModelFileLoader.h"
#include "mesh2d/model/ModelImpl.h"
#include "mesh2d/util/UtDebug.h"

namespace mesh2d {

LoadStatus AMesh2DModel::loadModel_exe(AMesh2DModel* model, const void* buf, int bufSize) {
    ModelImpl* data = nullptr;
    const LoadStatus status = ModelFileLoader::load(buf, bufSize, &data);
    if (status != LoadStatus::Ok) {
        return status;
    }
    model->setModelImpl(data);  // deletes any previous model data
    if (model->init() != ContextInitResult::Ok) {
        UtDebug::error("Load Model Error ( the model context cannot be built ) @AMesh2DModel#loadModel_exe()\n");
        // A context that cannot be built reports the same code as a broken file, so callers cannot
        // tell the two apart.
        return LoadStatus::FileError;
    }
    return LoadStatus::Ok;
}

}  // namespace mesh2d
