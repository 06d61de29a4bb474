// The draw-order buckets of a model come from its own draw orders: a model
// loaded before or beside it changes neither their number nor the order in
// which its drawables are drawn.
#include <memory>
#include <vector>

#include "mesh2d/ModelContext.h"
#include "tests/mesh2d/PipelineTestSupport.h"

namespace mesh2d::pipeline {
namespace {

using modelwriter::Model;
using modelwriter::Part;

// One part with a triangle per draw order; triangle k is marked by x = k + 1.
Model meshesAt(const std::vector<int>& orders) {
    Model m;
    Part part;
    part.id = "PARTS_RANGE";
    for (size_t k = 0; k < orders.size(); ++k) {
        part.meshes.push_back(triangle("MESH_" + std::to_string(k), "DST_BASE", static_cast<float>(k + 1), 0,
                                       orders[k]));
    }
    m.parts.push_back(part);
    return m;
}

struct ModelDeleter {
    void operator()(Mesh2DModelIPhone* m) const { delete m; }
};
using ModelPtr = std::unique_ptr<Mesh2DModelIPhone, ModelDeleter>;

TEST_F(PipelineTest, EachModelSizesItsBucketsFromItsOwnDrawOrders) {
    struct Case {
        const char* name;
        std::vector<int> orders;
        int buckets;              // the range starts at 500 and is widened by the model's orders
        std::vector<float> drawn;  // markers in drawing order: lowest draw order first
    } cases[] = {
        {"extreme", {9000, -5000}, 14001, {2, 1}},
        {"narrow", {510, 505}, 11, {2, 1}},
        {"below the start", {490}, 11, {1}},
        {"no drawables", {}, 1, {}},
    };
    // Every model stays loaded while the next ones are read.
    std::vector<ModelPtr> models;
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = modelwriter::writeModel(meshesAt(c.orders));
        ::testing::internal::CaptureStdout();
        models.emplace_back(Mesh2DModelIPhone::loadModel(bytes.data(), static_cast<int>(bytes.size())));
        ::testing::internal::GetCapturedStdout();
        ASSERT_NE(models.back(), nullptr) << c.name;
    }
    for (size_t i = 0; i < models.size(); ++i) {
        const Case& c = cases[i];
        models[i]->update();
        EXPECT_EQ(models[i]->getModelContext()->getBucketCount(), c.buckets) << c.name;
        RecordingDrawParam dp;
        models[i]->getModelContext()->draw(&dp);
        std::vector<float> drawn;
        for (const DrawCall& call : dp.calls) drawn.push_back(call.firstX);
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
}

}  // namespace
}  // namespace mesh2d::pipeline
