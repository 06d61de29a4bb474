// Per-frame behaviour of the textured mesh.
#include <cstring>

#include "mesh2d/ModelContext.h"
#include "mesh2d/base/DeformerParent.h"
#include "mesh2d/base/IBaseContext.h"
#include "mesh2d/base/IBaseData.h"
#include "mesh2d/draw/DDTexture.h"
#include "mesh2d/draw/DDTextureContext.h"
#include "mesh2d/draw/DrawParam.h"
#include "mesh2d/id/DrawDataID.h"
#include "mesh2d/memory/MemoryParam.h"
#include "mesh2d/param/PivotManager.h"
#include "mesh2d/util/UtDebug.h"
#include "mesh2d/util/UtInterpolate.h"
#include "mesh2d/util/UtMemory.h"

namespace mesh2d {
namespace {

// Returns cdata as this drawable's context only when it was made for this very drawable, which
// getSrcPtr shows; a null or foreign context is reported, and the caller then returns without
// doing anything.
DDTextureContext* ownContext(DDTexture* self, IDrawContext* cdata) {
    if (cdata == nullptr || cdata->getSrcPtr() != self) {
        UtDebug::error("context of another drawable @DDTexture");
        return nullptr;
    }
    return static_cast<DDTextureContext*>(cdata);
}

// Point arrays are handed to GL as client arrays: they come from the GPU
// holder, zero-filled so a mesh never draws leftover bytes.
float* newPointArray(MemoryParam* param, int points) {
    // A mesh with zero or fewer points still gets room for one point, so the block is never empty:
    // 0 points give 8 bytes and 10 points give 80.
    const size_t bytes = sizeof(float) * 2 * static_cast<size_t>(points > 0 ? points : 1);
    // The previous allocation type is put back right after this one block, so later allocations
    // through the same param go where they went before.
    const int previous = param->setAllocType(1);
    auto* p = static_cast<float*>(LD_MALLOC(param, bytes));
    param->setAllocType(previous);
    if (p) std::memset(p, 0, bytes);
    return p;
}

// n pivot axes give 2^n corner combinations, and each corner's table index must be below limit;
// for n = 2 this checks e[0] to e[3], and for n = 0 only e[0].
bool combinationsFit(const unsigned short* e, int n, int limit) {
    for (int k = 0; k < (1 << n); ++k) {
        if (e[k] >= limit) return false;
    }
    return true;
}

}  // namespace

DDTextureContext::DDTextureContext(DDTexture* src) : IDrawContext(src) {}

DDTextureContext::~DDTextureContext() {
    LD_FREE(interpolatedPoints);
    LD_FREE(transformedPoints);
}

IDrawContext* DDTexture::createContext(ModelContext* mdc) {
    MemoryParam* param = mdc->getMemoryParam();
    DDTextureContext* ctx = LD_NEW(param) DDTextureContext(this);
    if (ctx == nullptr) return nullptr;
    // The interpolated array always exists, while the transformed array is made only for meshes
    // with a parent deformer.
    ctx->interpolatedPoints = newPointArray(param, numPts_);
    if (hasParent()) ctx->transformedPoints = newPointArray(param, numPts_);
    ctx->drawPoints = hasParent() ? ctx->transformedPoints : ctx->interpolatedPoints;
    // drawPoints is whichever array draw will read, so this one test also catches a failed
    // transformed array for a mesh that has a parent.
    if (ctx->interpolatedPoints == nullptr || ctx->drawPoints == nullptr) {
        delete ctx;  // a mesh without its point arrays would silently never draw
        return nullptr;
    }
    return ctx;
}

void DDTexture::interpolate(ModelContext* mdc, IDrawContext* cdata) {
    DDTextureContext* ctx = ownContext(this, cdata);
    if (ctx == nullptr) return;
    PivotManager* pm = getPivotManager();
    // Blending only runs on frames where the pivot manager reports a changed parameter; on other
    // frames the previous points, order and opacity stay in place.
    if (pm == nullptr || !pm->checkParamUpdated(mdc)) {
        // The count of frames without an update stops at 255 rather than growing further.
        if (ctx->notUpdateCount < 255) ++ctx->notUpdateCount;
        return;
    }
    ctx->notUpdateCount = 0;

    bool outOfRange = false;
    // preparePivots fills the model context's temporary table indices and weights that are read
    // below; a negative n counts as failure.
    const int n = preparePivots(mdc, pm, &outOfRange);
    LDVector<int>* orders = getPivotDrawOrders();
    LDVector<float>* opacities = getPivotOpacities();
    // Every table blended below must have an entry for each corner the indices select; if any is
    // too short, the mesh is marked outside the parameter range and later steps skip it.
    if (n < 0 || !orders || !opacities || !pivotPoints_ || !ctx->interpolatedPoints ||
        !combinationsFit(mdc->getTmpPivotTableIndices(), n, orders->size()) ||
        !combinationsFit(mdc->getTmpPivotTableIndices(), n, opacities->size()) ||
        !combinationsFit(mdc->getTmpPivotTableIndices(), n, getPivotPointsCount())) {
        ctx->outsideParam = true;
        return;
    }
    const unsigned short* e = mdc->getTmpPivotTableIndices();
    const float* t = mdc->getTmpT();
    // The draw order is blended even when a parameter is out of range, but the opacity and points
    // keep their last values, and draw skips the mesh while outsideParam is set.
    ctx->outsideParam = outOfRange;
    ctx->drawOrder = UtInterpolate::blendInt(n, t, e, orders->data());
    if (outOfRange) return;
    ctx->interpolatedOpacity = UtInterpolate::blendFloat(n, t, e, opacities->data());
    // Each selected pivot point array is weighted by t, and numPts_ blended points are written
    // into interpolatedPoints.
    UtInterpolate::blendPoints(n, t, e, reinterpret_cast<float* const*>(pivotPoints_->data()), numPts_,
                               ctx->interpolatedPoints, 0, 2);
}

void DDTexture::applyParent(ModelContext* mdc, IDrawContext* cdata) {
    DDTextureContext* ctx = ownContext(this, cdata);
    if (ctx == nullptr || ctx->outsideParam) return;
    if (hasParent()) {
        IBaseContext* pctx = nullptr;
        // findParent keeps the parent's index in tmpBaseDataIndex and hands back the parent's
        // context through pctx.
        IBaseData* parent = findParent(mdc, getTargetBaseDataID(), &ctx->tmpBaseDataIndex,
                                       "Target BaseData[%s] is not available.", &pctx);
        if (parent == nullptr) {
            // Without a parent the transformed points are never computed.
            ctx->setAvailable(false);
        } else {
            // A parent in range is drawn through even when it is unavailable
            // (its own parent is out of range): its mapping is still computed.
            // Only a grid in the chain that skipped its transform leaves the
            // mapping stale, and then the mesh is not drawn.
            if (!pctx->isOutsideParam() && !pctx->isTransformSkipped() && ctx->transformedPoints) {
                parent->transformPoints(mdc, pctx, ctx->interpolatedPoints, ctx->transformedPoints, numPts_, 0, 2);
                ctx->setAvailable(true);
            } else {
                ctx->setAvailable(false);
            }
            // The parent's total opacity is taken whether or not the transform ran on this frame.
            ctx->baseOpacity = pctx->getTotalOpacity();
        }
    }
    // drawPoints is chosen again on every frame, so draw reads the transformed points only for
    // meshes that have a parent.
    ctx->drawPoints = hasParent() ? ctx->transformedPoints : ctx->interpolatedPoints;
}

void DDTexture::draw(DrawParam* dp, ModelContext*, IDrawContext* cdata) {
    DDTextureContext* ctx = ownContext(this, cdata);
    // A mesh out of range, or one with no point array, is skipped without touching the DrawParam.
    if (ctx == nullptr || ctx->outsideParam || dp == nullptr || ctx->drawPoints == nullptr) return;
    // A negative texture number is replaced by 1 and the member is changed, so later frames use
    // texture 1 too.
    if (textureNo_ < 0) textureNo_ = 1;
    dp->setCulling(culling_);
    // The final opacity is the product of the parent, blended and parts opacities: 0.5 × 0.8 × 1.0
    // gives 0.4.
    const float opacity = ctx->baseOpacity * (ctx->interpolatedOpacity * ctx->partsOpacity);
    // Each polygon takes three indices, so 10 polygons pass 30 indices.
    dp->drawTexture(textureNo_, 3 * numPolygons_, numPts_, indexArray_, ctx->drawPoints, uvmap_, opacity,
                    colorCompositionType_);
}

void DDTexture::dump() {
    // A drawable without an ID prints an empty name.
    UtDebug::print("    DDTexture [ %s ]", getDrawDataID() ? getDrawDataID()->toChar() : "");
}

}  // namespace mesh2d
