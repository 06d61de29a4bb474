#pragma once
// Mesh-making helpers of the demo avatar's model: a deformer's frame (its id
// and where its origin sits on the drawing board) turns board coordinates
// into the deformer's own, so every mesh is written where it is drawn.
#include <string>
#include <vector>

#include "tools/demo-content/avatar/AvatarDesign.h"
#include "tools/modelwriter/ModelDescription.h"

namespace demoavatar {

struct Frame {
    std::string id;  // "DST_BASE" for model space
    Point origin;    // on the drawing board, all parameters at rest
};

inline const Frame kModelSpace{"DST_BASE", {0, 0}};

// A quad over `board` showing the atlas region `uv` (mirrored left to right
// when asked), with one point set.
modelwriter::Mesh quadMesh(const std::string& id, const Frame& frame, Rect board, Rect uv, int texture,
                           int drawOrder, bool mirrored = false);

// The same quad with a pivot table on `param`: one board rectangle per pivot value.
modelwriter::Mesh pivotQuadMesh(const std::string& id, const Frame& frame, const std::string& param,
                                const std::vector<float>& values, const std::vector<Rect>& boards, Rect uv,
                                int texture, int drawOrder, bool mirrored = false);

// A columns x rows grid of quads in a grid deformer's unit square, showing `uv`.
modelwriter::Mesh unitGridMesh(const std::string& id, const std::string& gridId, int columns, int rows, Rect uv,
                               int texture, int drawOrder);

// An affine deformer under `parent` at `self.origin`, one state per pivot
// value (rotation in degrees, origin shift in board units).
struct Pose {
    float rotation = 0;
    float shiftX = 0;
    float shiftY = 0;
    float scale = 1;
};
modelwriter::AffineDeformer affine(const Frame& self, const Frame& parent, const std::string& param,
                                   const std::vector<float>& values, const std::vector<Pose>& poses);

}  // namespace demoavatar
