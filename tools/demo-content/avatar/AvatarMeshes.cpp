/*
 * Builds the model's meshes and affine deformers from drawing-board rectangles, shifting each
 * board coordinate by the owning frame's origin so a mesh lands where it was drawn. quadMesh is
 * the base that pivotQuadMesh extends with one point set per pivot value. unitGridMesh lays a grid
 * in a grid deformer's unit square. affine turns a list of poses into deformer states.
 */
#include "tools/demo-content/avatar/AvatarMeshes.h"

namespace demoavatar {
namespace {

// Corners in the order top-left, top-right, bottom-left, bottom-right, relative to the frame's
// origin; kHead in a frame at (320, 470) starts at (-180, -330).
std::vector<float> cornersIn(const Frame& frame, Rect r) {
    const float x0 = r.x0 - frame.origin.x, x1 = r.x1 - frame.origin.x;
    const float y0 = r.y0 - frame.origin.y, y1 = r.y1 - frame.origin.y;
    return {x0, y0, x1, y0, x0, y1, x1, y1};
}

std::vector<float> cornerUvs(Rect uv, bool mirrored) {
    // Mirroring swaps the left and right u values only; v stays as given.
    const float u0 = mirrored ? uv.x1 : uv.x0, u1 = mirrored ? uv.x0 : uv.x1;
    return {u0, uv.y0, u1, uv.y0, u0, uv.y1, u1, uv.y1};
}

// Wound like the rest of the model, so face culling keeps every quad.
const std::vector<int32_t> kQuadIndices = {0, 1, 2, 1, 3, 2};

}  // namespace

modelwriter::Mesh quadMesh(const std::string& id, const Frame& frame, Rect board, Rect uv, int texture,
                           int drawOrder, bool mirrored) {
    modelwriter::Mesh mesh;
    mesh.id = id;
    mesh.parent = frame.id;
    mesh.drawOrder = drawOrder;
    mesh.texture = texture;
    mesh.indices = kQuadIndices;
    // A single point set, as for a mesh without pivots.
    mesh.points = {cornersIn(frame, board)};
    mesh.uvs = cornerUvs(uv, mirrored);
    return mesh;
}

modelwriter::Mesh pivotQuadMesh(const std::string& id, const Frame& frame, const std::string& param,
                                const std::vector<float>& values, const std::vector<Rect>& boards, Rect uv,
                                int texture, int drawOrder, bool mirrored) {
    // The first board seeds ids, uvs and indices. Its point set is then replaced by one per board,
    // each paired with the value at the same index; `boards` must not be empty.
    modelwriter::Mesh mesh = quadMesh(id, frame, boards.front(), uv, texture, drawOrder, mirrored);
    mesh.pivots = {{param, values, std::nullopt}};
    mesh.points.clear();
    for (const Rect& board : boards) mesh.points.push_back(cornersIn(frame, board));
    return mesh;
}

modelwriter::Mesh unitGridMesh(const std::string& id, const std::string& gridId, int columns, int rows, Rect uv,
                               int texture, int drawOrder) {
    modelwriter::Mesh mesh;
    mesh.id = id;
    mesh.parent = gridId;
    mesh.drawOrder = drawOrder;
    mesh.texture = texture;
    std::vector<float> points;
    // Points and uvs go row by row, (columns + 1) x (rows + 1) of each; 4 x 8 gives 45 points and
    // 64 triangles.
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(columns);
            const float fy = static_cast<float>(j) / static_cast<float>(rows);
            points.insert(points.end(), {fx, fy});
            mesh.uvs.insert(mesh.uvs.end(), {uv.x0 + fx * uv.width(), uv.y0 + fy * uv.height()});
        }
    }
    mesh.points = {points};
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // a is a cell's top-left point, b its right neighbour, c and d the two below; each
            // cell makes two triangles wound like kQuadIndices.
            const int a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
    return mesh;
}

modelwriter::AffineDeformer affine(const Frame& self, const Frame& parent, const std::string& param,
                                   const std::vector<float>& values, const std::vector<Pose>& poses) {
    modelwriter::AffineDeformer deformer;
    deformer.id = self.id;
    deformer.parent = parent.id;
    // Without a parameter there is no pivot table, and callers then pass a single pose.
    if (!param.empty()) deformer.pivots = {{param, values, std::nullopt}};
    for (const Pose& pose : poses) {
        modelwriter::AffineState state;
        // State origins are relative to the parent's origin: kBody under kRoot sits at (0, -200)
        // before any shift.
        state.originX = self.origin.x - parent.origin.x + pose.shiftX;
        state.originY = self.origin.y - parent.origin.y + pose.shiftY;
        state.scaleX = state.scaleY = pose.scale;
        state.rotation = pose.rotation;
        deformer.states.push_back(state);
    }
    return deformer;
}

}  // namespace demoavatar
