// Building the run-time lists from the model data, and the per-frame update
// and draw with draw-order buckets.
#include "mesh2d/ModelContext.h"

#include "mesh2d/AMesh2DModel.h"
#include "mesh2d/base/IBaseContext.h"
#include "mesh2d/base/IBaseData.h"
#include "mesh2d/draw/DrawParam.h"
#include "mesh2d/draw/IDrawContext.h"
#include "mesh2d/draw/IDrawData.h"
#include "mesh2d/id/BaseDataID.h"
#include "mesh2d/id/DrawDataID.h"
#include "mesh2d/id/PartsDataID.h"
#include "mesh2d/memory/MemoryParam.h"
#include "mesh2d/memory/fixed/MemoryHolderFixed.h"
#include "mesh2d/model/ModelImpl.h"
#include "mesh2d/model/PartsData.h"
#include "mesh2d/model/PartsDataContext.h"
#include "mesh2d/param/ParamDefFloat.h"
#include "mesh2d/param/ParamDefSet.h"
#include "mesh2d/util/UtDebug.h"
#include "mesh2d/util/UtMemory.h"

namespace mesh2d {

// Two fixed holders, main and GPU, back one memory param. createStore runs only once that param
// exists, and init reports NoMemoryHolders while the param or any store vector is null.
ModelContext::ModelContext(AMesh2DModel* model) : model_(model) {
    memoryHolderFixedMain_ = new MemoryHolderFixed(0, "ModelContext", UtMemory::DEFAULT_PAGE_SIZE);
    memoryHolderFixedGPU_ = new MemoryHolderFixed(1, "ModelContext-GPU", UtMemory::DEFAULT_PAGE_SIZE);
    if (memoryHolderFixedMain_ && memoryHolderFixedGPU_) {
        memoryParam_ = new MemoryParam(memoryHolderFixedMain_, memoryHolderFixedGPU_);
    }
    for (auto& e : tmpPivotTableIndices_) e = NOT_USED_ORDER;
    for (auto& t : tmpT_) t = -1.0f;
    if (memoryParam_) createStore();
}

// release frees the contexts and run-time lists while memoryParam_ and its holders, which they
// were allocated from, still exist. The holders are deleted last.
ModelContext::~ModelContext() {
    release();
    delete paramIds_;
    delete values_;
    delete lastValues_;
    delete mins_;
    delete maxs_;
    delete spare_;
    delete updated_;
    delete memoryParam_;
    delete memoryHolderFixedMain_;
    delete memoryHolderFixedGPU_;
}

// Deletes every context (last to first) and the run-time lists.
void ModelContext::release() {
    // Works for each of the three context list types. It nulls the caller's pointer, so a second
    // release (after a failed init, then in the destructor) does nothing.
    auto deleteAll = [](auto*& list) {
        if (!list) return;
        for (int i = list->size() - 1; i >= 0; --i) delete (*list)[i];
        delete list;
        list = nullptr;
    };
    deleteAll(baseContextList_);
    deleteAll(drawContextList_);
    deleteAll(partsContextList_);
    // The data lists only point into the model data owned by ModelImpl, so only the vectors are
    // deleted, never their items.
    delete baseDataList_;
    delete drawDataList_;
    delete partsDataList_;
    delete orderFirst_;
    delete orderLast_;
    delete nextList_;
    baseDataList_ = nullptr;
    drawDataList_ = nullptr;
    partsDataList_ = nullptr;
    orderFirst_ = orderLast_ = nextList_ = nullptr;
}

// Parents before children: a deformer is taken once it has no parent or its
// parent was taken; passes repeat while one takes something. Deformers whose
// parent never appears are left out (and so never updated or drawn through).
// Room for every deformer is made first, so a failure leaves every context in
// `contexts` and the ordered lists untouched.
bool ModelContext::orderDeformers(LDVector<IBaseData*>& all, LDVector<IBaseContext*>& contexts) {
    const int count = all.size();
    // taken marks deformers already moved into the ordered list. A size other than count means
    // this scratch allocation failed.
    LDVector<char> taken(UtMemory::getTmpMemoryParam(), count > 0 ? count : 1, count, true);
    // Reserving both ordered lists before the loop lets the loop push without checks. A failure
    // here returns before anything has moved, so build can still delete every scratch context.
    if (taken.size() != count || !baseDataList_->reserve(count) || !baseContextList_->reserve(count)) return false;
    bool progress = true;
    // Example: deformers A (child of B) and B (a root), in file order A, B. The first pass skips A
    // because B is not yet in baseDataList_, then takes B. The second pass takes A, and the third
    // takes nothing, which ends the loop.
    while (progress) {
        progress = false;
        for (int i = 0; i < count; ++i) {
            if (taken[i]) continue;
            IBaseData* bd = all[i];
            // The parent is looked up by ID in baseDataList_, so only parents already taken count.
            // A parent that comes later in file order is picked up in a following pass.
            if (bd->hasParent() && getBaseDataIndex(bd->getTargetBaseDataID()) < 0) continue;
            baseDataList_->push_back(bd);  // cannot fail: room was made above
            baseContextList_->push_back(contexts[i]);
            taken[i] = 1;
            progress = true;
        }
    }
    // Contexts of deformers left out are not in the ordered list: delete them here.
    for (int i = 0; i < count; ++i) {
        if (!taken[i]) delete contexts[i];
    }
    return true;
}

bool ModelContext::createLists() {
    // Capacities are only starting sizes. Any failed allocation returns false, build reports
    // OutOfMemory, and init's release frees whatever lists were made.
    baseDataList_ = LD_NEW(memoryParam_) LDVector<IBaseData*>(memoryParam_, 100);
    baseContextList_ = LD_NEW(memoryParam_) LDVector<IBaseContext*>(memoryParam_, 100);
    drawDataList_ = LD_NEW(memoryParam_) LDVector<IDrawData*>(memoryParam_, 100);
    drawContextList_ = LD_NEW(memoryParam_) LDVector<IDrawContext*>(memoryParam_, 100);
    partsDataList_ = LD_NEW(memoryParam_) LDVector<PartsData*>(memoryParam_, 16);
    partsContextList_ = LD_NEW(memoryParam_) LDVector<PartsDataContext*>(memoryParam_, 16);
    orderFirst_ = LD_NEW(memoryParam_) LDVector<unsigned short>(memoryParam_, 8);
    orderLast_ = LD_NEW(memoryParam_) LDVector<unsigned short>(memoryParam_, 8);
    nextList_ = LD_NEW(memoryParam_) LDVector<unsigned short>(memoryParam_, 100);
    return baseDataList_ && baseContextList_ && drawDataList_ && drawContextList_ && partsDataList_ &&
           partsContextList_ && orderFirst_ && orderLast_ && nextList_;
}

namespace {

// Creates the context of each of a part's `count` items (deformers or
// drawables) and appends item and context to the two lists.
template <typename Item, typename Context, typename Get>
bool appendWithContexts(ModelContext* mdc, int count, Get get, int partIndex, LDVector<Item*>& items,
                        LDVector<Context*>& contexts) {
    // Null items are skipped. When an item is pushed but its context cannot be, the lists end up
    // one entry apart; the false return then fails the whole build and the lists are discarded.
    for (int j = 0; j < count; ++j) {
        Item* item = get(j);
        if (item == nullptr) continue;
        // Each item allocates its context from mdc's memory param. Null means that allocation
        // failed.
        Context* ctx = item->createContext(mdc);
        if (ctx == nullptr) return false;
        ctx->setPartsIndex(partIndex);
        if (!items.push_back(item) || !contexts.push_back(ctx)) {
            delete ctx;
            return false;
        }
    }
    return true;
}

}  // namespace

// One part: its context, its deformers (into the scratch lists, ordered later)
// and its drawables. A context that cannot be made fails the whole part.
bool ModelContext::collectPart(PartsData* part, LDVector<IBaseData*>& deformers, LDVector<IBaseContext*>& contexts) {
    // The part is pushed before its context, so partIndex (its position in partsDataList_) is also
    // its position in partsContextList_. draw uses that index to look up the part's opacity.
    if (!partsDataList_->push_back(part)) return false;
    const int partIndex = partsDataList_->size() - 1;
    PartsDataContext* partContext = LD_NEW(memoryParam_) PartsDataContext(part);
    if (partContext == nullptr || !partsContextList_->push_back(partContext)) {
        delete partContext;
        return false;
    }
    // Deformers go to the caller's scratch lists because they must be reordered parent-first
    // later. Drawables go straight into the run-time lists and keep part-then-file order.
    return appendWithContexts(
               this, part->getBaseDataCount(), [part](int j) { return part->getBaseData(j); }, partIndex, deformers,
               contexts) &&
           appendWithContexts(
               this, part->getDrawDataCount(), [part](int j) { return part->getDrawData(j); }, partIndex,
               *drawDataList_, *drawContextList_);
}

bool ModelContext::collectParts(ModelImpl* impl, LDVector<IBaseData*>& deformers, LDVector<IBaseContext*>& contexts) {
    // Null model data gives zero parts, so the context ends up with empty lists.
    const int partCount = impl ? impl->getPartsDataCount() : 0;
    for (int i = 0; i < partCount; ++i) {
        PartsData* part = impl->getPartsData(i);
        if (part != nullptr && !collectPart(part, deformers, contexts)) return false;
    }
    return true;
}

// Declares each float parameter with its default, min and max. A negative index from addParam
// fails the build as out of memory.
bool ModelContext::addParamDefs(ModelImpl* impl) {
    ParamDefSet* defs = impl ? impl->getParamDefSet() : nullptr;
    for (int i = 0; defs && i < defs->getParamDefFloatCount(); ++i) {
        ParamDefFloat* def = defs->getParamDefFloat(i);
        if (def == nullptr) continue;
        if (addParam(def->getParamID(), def->getDefaultValue(), def->getMinValue(), def->getMaxValue()) < 0) {
            return false;
        }
    }
    return true;
}

ContextInitResult ModelContext::build() {
    if (!createLists()) return ContextInitResult::OutOfMemory;
    ModelImpl* impl = model_ ? model_->getModelImpl() : nullptr;
    // Without model data both bounds fall back to DEFAULT_ORDER, which gives a single bucket.
    minOrder_ = impl ? impl->getMinDrawOrder() : IDrawData::DEFAULT_ORDER;
    maxOrder_ = impl ? impl->getMaxDrawOrder() : IDrawData::DEFAULT_ORDER;
    // Scratch lists come from the temporary memory param rather than the context's holders, since
    // they only live through build.
    LDVector<IBaseData*> allDeformers(UtMemory::getTmpMemoryParam(), 100);
    LDVector<IBaseContext*> allContexts(UtMemory::getTmpMemoryParam(), 400);
    // Whichever step fails, nothing has yet moved into baseContextList_, so allContexts still
    // holds every deformer context. After a success, the moved contexts belong to baseContextList_
    // and the rest were deleted by orderDeformers.
    if (!collectParts(impl, allDeformers, allContexts) || !orderDeformers(allDeformers, allContexts)) {
        // None of the scratch contexts reached the ordered list.
        for (int i = allContexts.size() - 1; i >= 0; --i) delete allContexts[i];
        return ContextInitResult::OutOfMemory;
    }
    // Buckets are sized last because nextList_ needs the final drawable count.
    if (!addParamDefs(impl) || !sizeBuckets()) return ContextInitResult::OutOfMemory;
    return ContextInitResult::Ok;
}

ContextInitResult ModelContext::init() {
    // ready_ is cleared first so update and draw stay idle on every failing path, including the
    // early return just below.
    ready_ = false;
    if (!memoryParam_ || !paramIds_ || !values_ || !lastValues_ || !mins_ || !maxs_ || !spare_ || !updated_) {
        UtDebug::error("no memory for the context @ModelContext#init()");
        return ContextInitResult::NoMemoryHolders;
    }
    // initVersion_ starts at -1, so the first init makes it 0. It advances even when the build
    // then fails.
    ++initVersion_;
    // Emptying the previous build here is what makes a second init rebuild from scratch.
    release();
    const ContextInitResult result = build();
    if (result != ContextInitResult::Ok) {
        UtDebug::error("out of memory @ModelContext#init()");
        release();  // nothing half-built stays behind
        return result;
    }
    // requireUpdateAll reports true until the next update clears it.
    mustUpdateAll_ = true;
    ready_ = true;
    return ContextInitResult::Ok;
}

// One bucket per draw order of the model's own range; sized here, so the
// per-frame refill never allocates.
bool ModelContext::sizeBuckets() {
    // Example: draw orders 300 to 700 give 700 - 300 + 1 = 401 buckets. nextList_ gets one link
    // per drawable.
    const int range = maxOrder_ - minOrder_ + 1;
    return orderFirst_->assign(range, NOT_USED_ORDER) && orderLast_->assign(range, NOT_USED_ORDER) &&
           nextList_->assign(getDrawDataCount(), NOT_USED_ORDER);
}

void ModelContext::resetBuckets() {
    const int range = maxOrder_ - minOrder_ + 1;
    // Uses the same range and drawable count as sizeBuckets, so every bucket head, tail and chain
    // link starts empty each frame.
    orderFirst_->assign(range, NOT_USED_ORDER);
    orderLast_->assign(range, NOT_USED_ORDER);
    nextList_->assign(getDrawDataCount(), NOT_USED_ORDER);
}

// Chains drawable i at the end of its draw order's bucket.
void ModelContext::addToBucket(int i, int drawOrder) {
    // Orders outside the model's range are clamped into the first or last bucket. With minOrder_
    // 500 and 3 buckets, order 490 goes to bucket 0 and order 520 to bucket 2.
    int bucket = drawOrder - minOrder_;
    if (bucket < 0) bucket = 0;
    if (bucket >= orderFirst_->size()) bucket = orderFirst_->size() - 1;
    // orderFirst_ holds each bucket's head and orderLast_ its tail; nextList_[i] links drawable i
    // to the next one in the same bucket. Drawables are added in rising index order, so every
    // chain runs forwards, which draw relies on.
    const unsigned short last = (*orderLast_)[bucket];
    if (last == NOT_USED_ORDER) (*orderFirst_)[bucket] = static_cast<unsigned short>(i);
    else (*nextList_)[last] = static_cast<unsigned short>(i);
    (*orderLast_)[bucket] = static_cast<unsigned short>(i);
}

void ModelContext::update() {
    if (!ready_) return;
    updateChangedFlags();
    resetBuckets();
    // Deformers run in parent-first order, so a parent's context is current before a child's
    // applyParent reads it.
    for (int i = 0; i < baseDataList_->size(); ++i) {
        IBaseData* bd = (*baseDataList_)[i];
        IBaseContext* ctx = (*baseContextList_)[i];
        bd->interpolate(this, ctx);
        bd->applyParent(this, ctx);
    }
    // Indices are stored as unsigned short, with NOT_USED_ORDER (65535) marking the end of a
    // chain. At most 65535 drawables are therefore updated and bucketed.
    const int drawCount = drawDataList_->size() < NOT_USED_ORDER ? drawDataList_->size() : NOT_USED_ORDER;
    for (int i = 0; i < drawCount; ++i) {
        IDrawData* dd = (*drawDataList_)[i];
        IDrawContext* ctx = (*drawContextList_)[i];
        dd->interpolate(this, ctx);
        dd->applyParent(this, ctx);
        addToBucket(i, ctx->drawOrder);
    }
    // Changed flags are cleared only after every deformer and drawable has read them this frame.
    for (int i = 0; i < getParamCount(); ++i) (*updated_)[i] = 0;
    mustUpdateAll_ = false;
}

void ModelContext::draw(DrawParam* dp) {
    if (!ready_ || dp == nullptr) return;
    dp->setupDraw();
    // Before the first update every bucket is empty.
    for (int b = 0; b < orderFirst_->size(); ++b) {
        int i = (*orderFirst_)[b];
        // A chain ends at the first index that does not fit the lists, and the forward-only rule
        // below stops any walk from looping.
        while (i != NOT_USED_ORDER && i < drawDataList_->size() && i < nextList_->size()) {
            IDrawContext* ctx = (*drawContextList_)[i];
            // Unavailable or out-of-range drawables are not drawn, but their link is still
            // followed. A part index with no context gives opacity 0.
            if (ctx->isAvailable() && !ctx->outsideParam) {
                PartsDataContext* part = getPartsContext(ctx->getPartsIndex());
                ctx->partsOpacity = part ? part->getPartsOpacity() : 0.0f;
                (*drawDataList_)[i]->draw(dp, this, ctx);
            }
            const int next = (*nextList_)[i];
            if (next <= i) break;  // chains only run forwards
            i = next;
        }
    }
}

// Compares ID pointers, not names. The search runs from the end, so with duplicate IDs the last
// match wins. Returns -1 before createLists or when the ID is absent.
int ModelContext::getBaseDataIndex(BaseDataID* id) {
    if (!baseDataList_) return -1;
    for (int i = baseDataList_->size() - 1; i >= 0; --i) {
        IBaseData* bd = (*baseDataList_)[i];
        if (bd && bd->getBaseDataID() == id) return i;
    }
    return -1;
}

IBaseData* ModelContext::getBaseData(int index) {
    if (index < 0 || index >= getBaseDataCount()) {
        UtDebug::error("out of range ModelDrawContext@getBaseData()");
        return nullptr;
    }
    return (*baseDataList_)[index];
}

// Unlike getBaseData, an out-of-range index gives null without a report.
IBaseContext* ModelContext::getBaseContext(int index) {
    if (index < 0 || index >= getBaseDataCount()) return nullptr;
    return (*baseContextList_)[index];
}

// Same lookup as getBaseDataIndex, over the drawables; the last pointer match wins.
int ModelContext::getDrawDataIndex(DrawDataID* id) {
    if (!drawDataList_) return -1;
    for (int i = drawDataList_->size() - 1; i >= 0; --i) {
        IDrawData* dd = (*drawDataList_)[i];
        if (dd && dd->getDrawDataID() == id) return i;
    }
    return -1;
}

IDrawData* ModelContext::getDrawData(int index) {
    if (index < 0 || index >= getDrawDataCount()) {
        UtDebug::error("out of range ModelDrawContext@getBaseData()");
        return nullptr;
    }
    return (*drawDataList_)[index];
}

// Unlike getDrawData, an out-of-range index gives null without a report.
IDrawContext* ModelContext::getDrawContext(int index) {
    if (index < 0 || index >= getDrawDataCount()) return nullptr;
    return (*drawContextList_)[index];
}

int ModelContext::getPartsDataIndex(PartsDataID* id) {
    if (!partsDataList_) return -1;
    for (int i = partsDataList_->size() - 1; i >= 0; --i) {
        PartsData* part = (*partsDataList_)[i];
        if (part && part->getPartsDataID() == id) return i;
    }
    return -1;
}

// Bounds-checked, so draw can pass any part index stored in a drawable's context and get null for
// a bad one.
PartsDataContext* ModelContext::getPartsContext(int index) {
    if (!partsContextList_ || index < 0 || index >= partsContextList_->size()) return nullptr;
    return (*partsContextList_)[index];
}

}  // namespace mesh2d
