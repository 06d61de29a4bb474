/*
 * Owns a model's two fixed memory holders (main and GPU) and the MemoryParam built over them, and
 * reads the parameter definitions, the parts list and the canvas size into those holders.
 * initDirect fills in an empty definition set and parts list when none were loaded. The draw-order
 * range starts at DEFAULT_ORDER and only ever widens, with each bound clamped to the allowed
 * limits. Destruction frees the parts and definitions before the holders whose pages they live in.
 */
#include "mesh2d/model/ModelImpl.h"

#include "mesh2d/draw/IDrawData.h"
#include "mesh2d/memory/MemoryParam.h"
#include "mesh2d/memory/fixed/MemoryHolderFixed.h"
#include "mesh2d/model/PartsData.h"
#include "mesh2d/param/ParamDefSet.h"

namespace mesh2d {
namespace {

int clampOrder(int order) {
    // Example: -20000 becomes -10000 and 20000 becomes 10000, while 300 is kept.
    if (order < IDrawData::MIN_DRAW_ORDER) return IDrawData::MIN_DRAW_ORDER;
    if (order > IDrawData::MAX_DRAW_ORDER) return IDrawData::MAX_DRAW_ORDER;
    return order;
}

}  // namespace

// Both bounds start at DEFAULT_ORDER, so every model's range contains 500.
ModelImpl::ModelImpl()
    : minDrawOrder_(IDrawData::DEFAULT_ORDER),
      maxDrawOrder_(IDrawData::DEFAULT_ORDER),
      memoryHolderFixedMain_(new MemoryHolderFixed(0, "ModelImpl", PAGE_SIZE)),
      memoryHolderFixedGPU_(new MemoryHolderFixed(1, "ModelImpl-GPU", PAGE_SIZE)) {
    // The MemoryParam exists only when both holders were made; read and initDirect refuse to run
    // without it.
    if (memoryHolderFixedMain_ && memoryHolderFixedGPU_) {
        memoryParam_ = new MemoryParam(memoryHolderFixedMain_, memoryHolderFixedGPU_);
    }
}

ModelImpl::~ModelImpl() {
    delete paramDefSet_;
    if (partsList_) {
        // The parts are deleted from last to first.
        for (int i = partsList_->size() - 1; i >= 0; --i) {
            delete getPartsData(i);
        }
        delete partsList_;
    }
    // The holders go last: everything above lives in their pages.
    delete memoryParam_;
    delete memoryHolderFixedMain_;
    delete memoryHolderFixedGPU_;
}

void ModelImpl::read(BReader& br, MemoryParam*) {
    if (!memoryParam_) {
        br.fail("no memory holders for the model @ModelImpl#read()");
        return;
    }
    // The read order is definitions, parts list, canvas width, then canvas height, which is the
    // file's layout.
    paramDefSet_ = br.readSerializable<ParamDefSet>(memoryParam_, expect::kParamDefSet);
    partsList_ = br.readObjectArray(memoryParam_, expect::kPartsList);
    canvasWidth_ = br.readInt();
    canvasHeight_ = br.readInt();
}

bool ModelImpl::initDirect() {
    if (!memoryParam_) {
        return false;
    }
    if (!paramDefSet_) {
        paramDefSet_ = LD_NEW(memoryParam_) ParamDefSet();
    }
    // A definition set that fails its own initDirect makes the whole call fail, even if one was
    // just created.
    if (paramDefSet_ && !paramDefSet_->initDirect(memoryParam_)) {
        return false;
    }
    if (!partsList_) {
        partsList_ = LD_NEW(memoryParam_) ObjectArray(memoryParam_);
    }
    return paramDefSet_ && partsList_;
}

void ModelImpl::widenDrawOrderRange(int minOrder, int maxOrder) {
    minOrder = clampOrder(minOrder);
    maxOrder = clampOrder(maxOrder);
    // Bounds only move outward: starting from [500, 500], a call with (200, 900) gives [200, 900],
    // and a later call with (600, 700) leaves [200, 900] unchanged.
    if (minOrder < minDrawOrder_) minDrawOrder_ = minOrder;
    if (maxOrder > maxDrawOrder_) maxDrawOrder_ = maxOrder;
}

PartsData* ModelImpl::getPartsData(int index) const {
    // The index is not checked here, so it must be below partsList_'s size.
    return static_cast<PartsData*>(static_cast<ISerializableV2*>((*partsList_)[index]));
}

}  // namespace mesh2d
