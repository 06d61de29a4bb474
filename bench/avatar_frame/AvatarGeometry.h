#pragma once
// The triangles a model draws in one frame, taken out of the runtime after an
// update: per textured drawable its points, texture coordinates, indices,
// texture number and opacity, in drawing order. The bare GL loop of the
// benchmark draws exactly these.
#include <cstdint>
#include <vector>

namespace mesh2d {
class AMesh2DModel;
}

namespace avatarbench {

struct Drawable {
    int texture = 0;
    float opacity = 1;
    int drawOrder = 0;
    std::vector<float> points;
    std::vector<float> uvs;
    std::vector<std::uint16_t> indices;
};

// The model must have been updated.
std::vector<Drawable> captureGeometry(mesh2d::AMesh2DModel& model);

}  // namespace avatarbench
