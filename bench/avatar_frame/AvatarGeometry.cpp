/*
 * Copies one frame's textured geometry out of an updated model. It walks the model context's draw
 * data and keeps each texture drawable whose draw context is available and not outsideParam. For
 * each one it copies the transformed points, texture coordinates and triangle indices, then sorts
 * the result by draw order.
 */
#include "AvatarGeometry.h"

#include <algorithm>

#include "mesh2d/AMesh2DModel.h"
#include "mesh2d/ModelContext.h"
#include "mesh2d/draw/DDTexture.h"
#include "mesh2d/draw/IDrawContext.h"
#include "mesh2d/model/PartsDataContext.h"

namespace avatarbench {

std::vector<Drawable> captureGeometry(mesh2d::AMesh2DModel& model) {
    std::vector<Drawable> out;
    mesh2d::ModelContext* context = model.getModelContext();
    if (context == nullptr) return out;
    for (int i = 0; i < context->getDrawDataCount(); ++i) {
        mesh2d::IDrawData* data = context->getDrawData(i);
        mesh2d::IDrawContext* drawContext = context->getDrawContext(i);
        // Entries with null data or a null context, and draw data of any other type, are skipped.
        if (data == nullptr || drawContext == nullptr || data->getType() != mesh2d::IDrawData::TYPE_DD_TEXTURE) continue;
        if (!drawContext->isAvailable() || drawContext->outsideParam) continue;
        auto* texture = static_cast<mesh2d::DDTexture*>(data);
        int pointCount = 0, polygons = 0;
        const float* points = model.getTransformedPoints(i, &pointCount);
        const std::uint16_t* indices = model.getIndexArray(i, &polygons);
        if (points == nullptr || indices == nullptr) continue;
        const mesh2d::PartsDataContext* part = context->getPartsContext(drawContext->getPartsIndex());
        Drawable d;
        // A negative texture number is replaced by 1.
        d.texture = texture->getTextureNo() < 0 ? 1 : texture->getTextureNo();
        // Opacity is the product of the base, interpolated and part opacities, so 1 × 0.5 × 0.8
        // gives 0.4. Without a parts context the result is 0.
        d.opacity = drawContext->baseOpacity * drawContext->interpolatedOpacity * (part ? part->getPartsOpacity() : 0);
        d.drawOrder = drawContext->drawOrder;
        // Positions and texture coordinates take two floats per point, and indices take three per
        // polygon. So 10 points and 4 polygons copy 20 floats each and 12 indices.
        d.points.assign(points, points + 2 * pointCount);
        d.uvs.assign(texture->getUvMap(), texture->getUvMap() + 2 * pointCount);
        d.indices.assign(indices, indices + 3 * polygons);
        out.push_back(std::move(d));
    }
    // stable_sort keeps capture order among drawables that share a drawOrder.
    std::stable_sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) { return a.drawOrder < b.drawOrder; });
    return out;
}

}  // namespace avatarbench
