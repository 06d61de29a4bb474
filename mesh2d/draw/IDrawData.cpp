/*
 * Reads the fields every drawable shares from a BReader, frees the pivot manager and pivot tables
 * the drawable owns, and decides whether its points pass through a parent deformer. The IDs are
 * taken as read objects and are not deleted here; the pivot manager and the two pivot tables are
 * deleted with the drawable.
 */
#include "mesh2d/draw/IDrawData.h"

#include <cstdio>

#include "mesh2d/id/BaseDataID.h"
#include "mesh2d/id/DrawDataID.h"
#include "mesh2d/io/BReader.h"
#include "mesh2d/param/PivotManager.h"

namespace mesh2d {

IDrawData::~IDrawData() {
    delete pivotManager_;
    delete pivotDrawOrders_;
    delete pivotOpacities_;
}

void IDrawData::read(BReader& br, MemoryParam* param) {
    // The fields are read in the file's layout order (ID, parent ID, pivot manager, average order,
    // draw orders, opacities), so reordering these reads shifts every later value.
    drawDataId_ = static_cast<DrawDataID*>(br.readObject(param, expect::kDrawId));
    targetBaseDataId_ = static_cast<BaseDataID*>(br.readObject(param, expect::kParentId));
    pivotManager_ = br.readSerializable<PivotManager>(param, expect::kPivotManager);
    averageDrawOrder_ = br.readInt();
    pivotDrawOrders_ = br.readVectorInt(param);
    pivotOpacities_ = br.readVectorFloat(param);
    // The model's draw-order range is widened by the loader once the whole model is accepted.
}

int IDrawData::getType() const {
    // Kinds that do not override getType get this printed warning and type 0, which matches no
    // drawable kind such as TYPE_DD_TEXTURE.
    std::printf("Must override , IDrawData::getType()\n");
    return 0;
}

bool IDrawData::hasParent() const {
    // A null parent ID and the name "DST_BASE" both mean model space, so createContext,
    // applyParent and draw all use the interpolated points directly.
    return targetBaseDataId_ && !(targetBaseDataId_->getName() == "DST_BASE");
}

}  // namespace mesh2d
