/*
 * Creates a model and loads a buffer into it, returning the model or null. On any failure the load
 * status code is stored through Mesh2D::setError and the new model is deleted.
 */
#include "mesh2d/Mesh2D.h"
#include "mesh2d/Mesh2DModelIPhone.h"

namespace mesh2d {

Mesh2DModelIPhone* Mesh2DModelIPhone::loadModel(const void* buf, int bufSize) {
    auto* model = new Mesh2DModelIPhone();
    if (!model) {
        Mesh2D::setError(loadStatusCode(LoadStatus::FileError));  // a stale code must not read as success
        return nullptr;
    }
    const LoadStatus status = loadModel_exe(model, buf, bufSize);
    if (status != LoadStatus::Ok) {
        Mesh2D::setError(loadStatusCode(status));
        delete model;
        return nullptr;
    }
    return model;
}

}  // namespace mesh2d
