// The per-frame pipeline of a loaded model: parameters → pivots → deformers
// → meshes → draw-order buckets, observed through the transformed points
// and a draw parameter that records its calls.
#include <cmath>

#include "mesh2d/ModelContext.h"
#include "tests/mesh2d/PipelineTestSupport.h"

namespace mesh2d::pipeline {
namespace {

using modelwriter::AffineDeformer;
using modelwriter::AffineState;
using modelwriter::GridDeformer;
using modelwriter::Model;
using modelwriter::Part;

// One part holds a single affine deformer A, with one state and no pivots, and a triangle at (1,
// 0) parented to it, so point 0 shows where A maps local (1, 0).
Model oneAffine(AffineState state) {
    Model m;
    Part part;
    part.id = "PARTS_A";
    AffineDeformer a;
    a.id = "A";
    a.states = {state};
    part.deformers.push_back(a);
    auto mesh = triangle("MESH", "A", 1, 0);
    part.meshes.push_back(mesh);
    m.parts.push_back(part);
    return m;
}

TEST_F(PipelineTest, RootAffineRotatesScalesAndMirrors) {
    // Take origin (10, 0), rotation 90° and scaleX 2. Local (1, 0) turns to (0, 1), scales to (0,
    // 2) and shifts to (10, 2). reflectX mirrors local x first, which gives (10, −2).
    struct Case {
        bool reflectX;
        float y;
    } cases[] = {{false, 2.0f}, {true, -2.0f}};
    for (const Case& c : cases) {
        AffineState s;
        s.originX = 10;
        s.rotation = 90;
        s.scaleX = 2;
        s.scaleY = 7;  // does not enter the mapping
        s.reflectX = c.reflectX;
        ASSERT_NE(load(oneAffine(s)), nullptr);
        model_->update();
        const auto [x, y] = point("MESH", 0);
        EXPECT_EQ(x, 10.0f);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PipelineTest, ChildAffineTakesItsParentsRotationAndScale) {
    Model m = oneAffine({10, 0, 2, 1, 90, false, false});
    AffineDeformer b;
    b.id = "B";
    b.parent = "A";
    b.states = {{1, 0, 1, 1, 0, false, false}};
    // Children listed before their parent still update after it.
    auto& deformers = m.parts[0].deformers;
    deformers.insert(deformers.begin(), b);
    // The mesh now hangs from B, so its points pass through B and then through A.
    m.parts[0].meshes[0].parent = "B";
    ASSERT_NE(load(m), nullptr);
    model_->update();
    // B's origin (1, 0) lands on (10, 2); B inherits 90° and scale 2.
    const auto [x, y] = point("MESH", 0);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    EXPECT_NEAR(y, 4.0f, 1e-4);
    const auto [x2, y2] = point("MESH", 2);  // local (1, 1): +2 down, +2 left
    EXPECT_NEAR(x2, 8.0f, 1e-4);
    EXPECT_NEAR(y2, 4.0f, 1e-4);
}

// One grid deformer G has a single state: the unit square (corners (0,0), (1,0), (0,1), (1,1))
// with its last corner moved to (2, 2). A triangle at (px, py) hangs under it.
Model oneGrid(float px, float py) {
    Model m;
    Part part;
    part.id = "PARTS_G";
    GridDeformer g;
    g.id = "G";
    g.points = {{0, 0, 1, 0, 0, 1, 2, 2}};
    part.deformers.push_back(g);
    part.meshes.push_back(triangle("MESH", "G", px, py));
    m.parts.push_back(part);
    return m;
}

TEST_F(PipelineTest, GridMapsInsideAndOutsideTheSquare) {
    ASSERT_NE(load(oneGrid(0.75f, 0.75f)), nullptr);
    model_->update();
    // (0.75, 0.75) lies past the diagonal, so it is taken from the moved corner: (2, 2) +
    // 0.25·((0, 1) − (2, 2)) + 0.25·((1, 0) − (2, 2)) = (1.25, 1.25). A bilinear blend would give
    // 1.3125.
    const auto [x, y] = point("MESH", 0);
    EXPECT_EQ(x, 1.25f);
    EXPECT_EQ(y, 1.25f);

    // (4, 0.5) lies outside the square. The result (6, 2.5) goes beyond every grid point, so the
    // grid extrapolates rather than clamping.
    ASSERT_NE(load(oneGrid(4.0f, 0.5f)), nullptr);
    model_->update();
    const auto [fx, fy] = point("MESH", 0);  // the corner fit O + 4A + 0.5B
    EXPECT_FLOAT_EQ(fx, 6.0f);
    EXPECT_FLOAT_EQ(fy, 2.5f);
}

TEST_F(PipelineTest, AffineUnderGridFollowsTheWarp) {
    Model m = oneGrid(0, 0);
    AffineDeformer a;
    a.id = "A";
    a.parent = "G";
    a.states = {{0.5f, 0.5f, 0.1f, 1, 0, false, false}};
    m.parts[0].deformers.push_back(a);
    // Point 0 of the new mesh is A's local origin, so it lands wherever the grid maps A's origin.
    m.parts[0].meshes[0] = triangle("MESH", "A", 0, 0);
    ASSERT_NE(load(m), nullptr);
    model_->update();
    // The grid maps (0.5, 0.5) to (0.5, 0.5) (lower triangle: 0.5·(1,0) + 0.5·(0,1)).
    const auto [x, y] = point("MESH", 0);
    EXPECT_NEAR(x, 0.5f, 1e-5);
    EXPECT_NEAR(y, 0.5f, 1e-5);
}

// Mesh with pivots {-1, 0, 1} on "P"; x of point 0 is 10 × the pivot index.
Model pivotedMesh() {
    Model m;
    // P runs from −2 to 2 with default 0, so at the default the mesh uses the middle pivot and
    // point 0 sits at x = 10.
    m.params = {{"P", -2, 2, 0}};
    Part part;
    part.id = "PARTS_P";
    auto mesh = triangle("MESH", "DST_BASE", 0, 0);
    mesh.pivots = {pivotOn("P", {-1, 0, 1})};
    mesh.points = {{0, 0, 1, 0, 0, 1}, {10, 0, 11, 0, 10, 1}, {20, 0, 21, 0, 20, 1}};
    // Draw orders follow the pivots too and are blended with the same weights as the points.
    mesh.drawOrders = std::vector<int32_t>{400, 500, 600};
    part.meshes.push_back(mesh);
    m.parts.push_back(part);
    return m;
}

TEST_F(PipelineTest, PivotsSnapBlendAndClamp) {
    struct Case {
        float value;
        float x;
        bool drawn;
    } cases[] = {
        {0.00005f, 10.0f, true},  // within ε of the middle pivot
        {0.5f, 15.0f, true},
        {-0.25f, 7.5f, true},
        {1.5f, 20.0f, false},  // clamped to the end pivot and out of range
        {-1.00005f, 0.0f, true},
    };
    ASSERT_NE(load(pivotedMesh()), nullptr);
    for (const Case& c : cases) {
        model_->setParamFloat("P", c.value);
        model_->update();
        RecordingDrawParam dp;
        model_->getModelContext()->draw(&dp);
        // Unlike 1.5, the value −1.00005 is within ε of pivot −1, so it snaps onto that pivot and
        // the mesh is drawn.
        EXPECT_EQ(dp.calls.size(), c.drawn ? 1u : 0u) << c.value;
        if (c.drawn) {
            EXPECT_EQ(point("MESH", 0).first, c.x) << c.value;
            ASSERT_EQ(dp.calls.size(), 1u);
            EXPECT_EQ(dp.calls[0].firstX, c.x);
        }
    }
}

TEST_F(PipelineTest, ParameterStoreClampsAndBlendsByWeight) {
    ASSERT_NE(load(pivotedMesh()), nullptr);
    // Values above the declared maximum 2 are clamped to it.
    model_->setParamFloat("P", 5);
    EXPECT_EQ(model_->getParamFloat("P"), 2.0f);
    // A NaN value ends as 0 instead of being stored.
    model_->setParamFloat("P", std::nanf(""));
    EXPECT_EQ(model_->getParamFloat("P"), 0.0f);
    model_->setParamFloat("P", 0.8f);
    // The third argument is a weight: the stored 0.8 moves a quarter of the way toward 0, giving
    // 0.8 + 0.25·(0 − 0.8) = 0.6.
    model_->setParamFloat("P", 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(model_->getParamFloat("P"), 0.6f);
    // Undeclared: created with the wide default range.
    model_->setParamFloat("PARAM_BUST", 12345);
    EXPECT_EQ(model_->getParamFloat("PARAM_BUST"), 12345.0f);
    ModelContext* mdc = model_->getModelContext();
    // getParamCount() is one past the last valid index.
    EXPECT_EQ(mdc->getParamFloat(mdc->getParamCount()), 0.0f);  // reported, neutral
}

TEST_F(PipelineTest, DrawOrderTiesAcrossPartsFollowPartOrder) {
    Model m;
    Part p1, p2;
    p1.id = "PARTS_1";
    p2.id = "PARTS_2";
    p1.meshes = {triangle("A", "DST_BASE", 1, 0, 500), triangle("B", "DST_BASE", 2, 0, 400)};
    p2.meshes = {triangle("C", "DST_BASE", 3, 0, 500), triangle("D", "DST_BASE", 4, 0, 400)};
    m.parts = {p1, p2};
    ASSERT_NE(load(m), nullptr);
    model_->update();
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    ASSERT_EQ(dp.calls.size(), 4u);
    // Setup is recorded once for the whole draw, not once per part or per mesh.
    EXPECT_EQ(dp.setups, 1);
    std::vector<float> order;
    for (const DrawCall& c : dp.calls) order.push_back(c.firstX);
    EXPECT_EQ(order, (std::vector<float>{2, 4, 1, 3}));  // B, D (400), then A, C (500)
}

TEST_F(PipelineTest, InvisiblePartIsTurnedOnByItsOpacity) {
    Model m;
    Part shown, hidden;
    shown.id = "PARTS_SHOWN";
    hidden.id = "PARTS_HIDDEN";
    hidden.visible = false;
    shown.meshes = {triangle("S", "DST_BASE", 1, 0)};
    hidden.meshes = {triangle("H", "DST_BASE", 2, 0)};
    m.parts = {shown, hidden};
    ASSERT_NE(load(m), nullptr);
    // A part marked invisible starts with opacity 0.
    EXPECT_EQ(model_->getPartsOpacity("PARTS_HIDDEN"), 0.0f);
    model_->setPartsOpacity("PARTS_SHY_001", 1.0f);  // not a part: ignored
    model_->update();
    RecordingDrawParam before;
    model_->getModelContext()->draw(&before);
    ASSERT_EQ(before.calls.size(), 2u);
    // The hidden part still produces a draw call with opacity 0, so raising its opacity needs no
    // reload.
    EXPECT_EQ(before.calls[1].opacity, 0.0f);
    model_->setPartsOpacity("PARTS_HIDDEN", 0.75f);
    RecordingDrawParam after;
    model_->getModelContext()->draw(&after);  // opacity is read at draw time
    ASSERT_EQ(after.calls.size(), 2u);
    EXPECT_EQ(after.calls[0].opacity, 1.0f);
    EXPECT_EQ(after.calls[1].opacity, 0.75f);
}

TEST_F(PipelineTest, OpacityIsTheProductOfChainMeshAndPart) {
    Model m = oneAffine({0, 0, 1, 1, 0, false, false});
    std::get<AffineDeformer>(m.parts[0].deformers[0]).opacities = std::vector<float>{0.5f};
    AffineDeformer child;
    child.id = "CHILD";
    child.parent = "A";
    child.states = {{}};
    child.opacities = std::vector<float>{0.5f};
    m.parts[0].deformers.push_back(child);
    m.parts[0].meshes[0].parent = "CHILD";
    m.parts[0].meshes[0].opacities = std::vector<float>{0.5f};
    ASSERT_NE(load(m), nullptr);
    model_->setPartsOpacity("PARTS_A", 0.5f);
    model_->update();
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    ASSERT_EQ(dp.calls.size(), 1u);
    // The factors are A 0.5, CHILD 0.5, the mesh 0.5 and the part 0.5, so the drawn opacity is
    // 0.5⁴ = 0.0625.
    EXPECT_FLOAT_EQ(dp.calls[0].opacity, 0.0625f);
}

TEST_F(PipelineTest, MissingParentsAreNotDrawn) {
    Model m;
    Part part;
    part.id = "PARTS_X";
    AffineDeformer orphan;
    orphan.id = "ORPHAN";
    orphan.parent = "NOWHERE";
    orphan.states = {{}};
    part.deformers.push_back(orphan);
    part.meshes = {triangle("UNDER_ORPHAN", "ORPHAN", 1, 0), triangle("UNDER_NOTHING", "NOWHERE", 2, 0),
                   triangle("FINE", "DST_BASE", 3, 0)};
    m.parts.push_back(part);
    ASSERT_NE(load(m), nullptr);
    EXPECT_EQ(model_->getModelContext()->getBaseDataCount(), 0);  // never enters the update order
    ::testing::internal::CaptureStdout();
    model_->update();
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The missing parent is reported during update or draw, not when the model is loaded.
    EXPECT_NE(out.find("Target BaseData[ORPHAN] is not available."), std::string::npos);
    // Only FINE is drawn. The mesh under the orphan and the mesh naming an absent parent both stay
    // out.
    ASSERT_EQ(dp.calls.size(), 1u);
    EXPECT_EQ(dp.calls[0].firstX, 3.0f);
}

// Q = 3 lies beyond the pivots {0, 1}: G and R are out of range. A (under G)
// and A2 (under R) are in range but unavailable; their mappings are still
// computed, so their meshes are drawn. G2 (under R) skips its grid transform,
// so nothing under it (directly or through A3) is drawn.
Model unavailableChains() {
    Model m;
    // Q defaults to 3, beyond G's and R's pivots {0, 1}. Its range of −5 to 5 lets 0.5 bring them
    // back in range.
    m.params = {{"Q", -5, 5, 3}};
    Part part;
    part.id = "PARTS_U";
    const std::vector<float> unitSquare = {0, 0, 1, 0, 0, 1, 1, 1};
    GridDeformer g;
    g.id = "G";
    g.pivots = {pivotOn("Q", {0, 1})};
    // G has one point set per pivot, and both are the unit square, so in range G maps points onto
    // themselves.
    g.points = {unitSquare, unitSquare};
    AffineDeformer a;
    a.id = "A";
    a.parent = "G";
    a.states = {{0.5f, 0.5f, 0.1f, 1, 0, false, false}};
    AffineDeformer r;
    r.id = "R";
    r.pivots = {pivotOn("Q", {0, 1})};
    // R's two states are identical and put its origin at (100, 0), so every in-range Q gives the
    // same mapping.
    r.states = {{100, 0, 1, 1, 0, false, false}, {100, 0, 1, 1, 0, false, false}};
    AffineDeformer a2;
    a2.id = "A2";
    a2.parent = "R";
    a2.states = {{10, 0, 1, 1, 0, false, false}};
    GridDeformer g2;
    g2.id = "G2";
    g2.parent = "R";
    // G2 has no pivots and a single 50 × 50 square. It becomes unavailable only through its parent
    // R.
    g2.points = {{0, 0, 50, 0, 0, 50, 50, 50}};
    AffineDeformer a3;
    a3.id = "A3";
    a3.parent = "G2";
    a3.states = {{0.5f, 0.5f, 1, 1, 0, false, false}};
    part.deformers = {g, a, r, a2, g2, a3};
    part.meshes = {triangle("UNDER_G", "G", 0.5f, 0.5f, 501), triangle("UNDER_A", "A", 0, 0, 502),
                   triangle("UNDER_G2", "G2", 0.25f, 0.25f, 503), triangle("UNDER_A2", "A2", 1, 0, 504),
                   triangle("UNDER_A3", "A3", 0, 0, 505)};
    m.parts.push_back(part);
    return m;
}

TEST_F(PipelineTest, UnavailableParentsHideOnlyMeshesBehindASkippedGrid) {
    ASSERT_NE(load(unavailableChains()), nullptr);
    // Q in range again (all five drawn) between two frames out of range, so
    // the second of those finds G2's grid left over from a valid frame.
    for (const float q : {3.0f, 0.5f, 3.0f}) {
        model_->setParamFloat("Q", q);
        ::testing::internal::CaptureStdout();  // A3 finds no direction in G2's empty grid
        model_->update();
        ::testing::internal::GetCapturedStdout();
        RecordingDrawParam dp;
        model_->getModelContext()->draw(&dp);
        if (q == 0.5f) {
            EXPECT_EQ(dp.calls.size(), 5u);
            continue;
        }
        // Buckets draw by draw order: UNDER_A (502), then UNDER_A2 (504).
        ASSERT_EQ(dp.calls.size(), 2u) << "Q = " << q;
        EXPECT_FLOAT_EQ(dp.calls[0].firstX, 0.5f);  // (0, 0) of A at (0.5, 0.5) of G's unit square
        EXPECT_FLOAT_EQ(dp.calls[0].firstY, 0.5f);
        EXPECT_FLOAT_EQ(dp.calls[1].firstX, 111.0f);  // (1, 0) of A2 at (10, 0) of R at (100, 0)
        EXPECT_FLOAT_EQ(dp.calls[1].firstY, 0.0f);
    }
}

TEST_F(PipelineTest, CullingAndCompositionComeFromTheOptionFlags) {
    Model m;
    Part part;
    part.id = "PARTS_O";
    auto culled = triangle("CULLED", "DST_BASE", 1, 0);
    auto unculled = triangle("UNCULLED", "DST_BASE", 2, 0);
    // Bit 0x20 turns culling off, and the composition mode is shifted left by one: 2 << 1 gives
    // mode 2 and 1 << 1 gives mode 1. Flags 0 mean culling on and mode 0.
    unculled.optionFlags = 0x20 | (2 << 1);  // culling off, multiplicative
    auto additive = triangle("ADD", "DST_BASE", 3, 0);
    additive.optionFlags = 1 << 1;
    additive.texture = -1;  // replaced by 1 when drawn
    part.meshes = {culled, unculled, additive};
    m.parts.push_back(part);
    ASSERT_NE(load(m), nullptr);
    model_->update();
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    ASSERT_EQ(dp.calls.size(), 3u);
    EXPECT_TRUE(dp.calls[0].culling);
    EXPECT_EQ(dp.calls[0].composition, 0);
    EXPECT_FALSE(dp.calls[1].culling);
    EXPECT_EQ(dp.calls[1].composition, 2);
    EXPECT_EQ(dp.calls[2].composition, 1);
    EXPECT_EQ(dp.calls[2].textureNo, 1);
    // indexCount counts indices, which is three for the single triangle.
    EXPECT_EQ(dp.calls[2].indexCount, 3);
}

TEST_F(PipelineTest, MoreThanSixInterpolatingParametersStayInTheWorkArea) {
    Model m;
    Part part;
    part.id = "PARTS_M";
    auto mesh = triangle("MESH", "DST_BASE", 0, 0);
    // The triangle's points are replaced by one point table per combination of pivots.
    mesh.points.clear();
    // Eight parameters with two pivots each give 2^8 = 256 combinations, more than the work area
    // blends.
    for (int t = 0; t < 8; ++t) {
        const std::string name = "T" + std::to_string(t);
        m.params.push_back({name, 0, 1, 0.5f});
        mesh.pivots.push_back(pivotOn(name, {0, 1}));
    }
    // Table k sets x = k, so the blended x shows which bits of the combination index got weight.
    // Bit j belongs to parameter Tj.
    for (int k = 0; k < 256; ++k) mesh.points.push_back({static_cast<float>(k), 0, 0, 0, 0, 0});
    part.meshes.push_back(mesh);
    m.parts.push_back(part);
    ASSERT_NE(load(m), nullptr);
    ::testing::internal::CaptureStdout();
    model_->update();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Over the interpolation buffer size :: 256"), std::string::npos);
    // Six tables blend (Σ 2^j·0.5 for j < 6 = 31.5); the last two stay on their lower pivot.
    EXPECT_FLOAT_EQ(point("MESH", 0).first, 31.5f);
}

TEST_F(PipelineTest, UnchangedParametersKeepTheLastResult) {
    ASSERT_NE(load(pivotedMesh()), nullptr);
    model_->setParamFloat("P", 0.5f);
    model_->update();
    EXPECT_EQ(point("MESH", 0).first, 15.0f);
    model_->update();  // nothing changed: same points, still drawn
    EXPECT_EQ(point("MESH", 0).first, 15.0f);
    // Changing P makes the next update recompute the points.
    model_->setParamFloat("P", 1.0f);
    model_->update();
    EXPECT_EQ(point("MESH", 0).first, 20.0f);
}

TEST_F(PipelineTest, BlendedDrawOrderIsTruncatedNotRounded) {
    Model m;
    m.params = {{"P", 0, 1, 0}};
    Part part;
    part.id = "PARTS_D";
    auto moving = triangle("MOVING", "DST_BASE", 1, 0);
    moving.pivots = {pivotOn("P", {0, 1})};
    // Both pivots share one point set, so only the draw order moves with P, as 400 + 100·P.
    moving.points = {moving.points[0], moving.points[0]};
    moving.drawOrders = std::vector<int32_t>{400, 500};
    // FIXED sits at 449, the value the blended order reaches in the tie case below.
    part.meshes = {moving, triangle("FIXED", "DST_BASE", 2, 0, 449)};
    m.parts.push_back(part);
    ASSERT_NE(load(m), nullptr);
    struct Case {
        float p;
        float first;  // marker of the mesh drawn first
    } cases[] = {{0.485f, 1}, {0.495f, 1}, {0.505f, 2}};  // 448.5 → 448, 449.5 → 449 (tie: list order), 450.5 → 450
    for (const Case& c : cases) {
        model_->setParamFloat("P", c.p);
        model_->update();
        RecordingDrawParam dp;
        model_->getModelContext()->draw(&dp);
        ASSERT_EQ(dp.calls.size(), 2u);
        EXPECT_EQ(dp.calls[0].firstX, c.first) << c.p;
    }
}

TEST_F(PipelineTest, AffineUnderACollapsedGridFallsBackToAZeroDirection) {
    Model m = oneGrid(0, 0);
    // Every corner of the grid is at (5, 5), so the grid maps all points to that one point and
    // keeps no direction.
    std::get<GridDeformer>(m.parts[0].deformers[0]).points = {{5, 5, 5, 5, 5, 5, 5, 5}};
    AffineDeformer a;
    a.id = "A";
    a.parent = "G";
    a.states = {{0.5f, 0.5f, 1, 1, 0, false, false}};
    m.parts[0].deformers.push_back(a);
    m.parts[0].meshes[0] = triangle("MESH", "A", 0, 0);
    ASSERT_NE(load(m), nullptr);
    ::testing::internal::CaptureStdout();
    model_->update();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The affine transform failure is reported during update, yet the mesh is still placed.
    EXPECT_NE(out.find("failed to transform BDAffine\xEF\xBC\xBCn"), std::string::npos);
    const auto [x, y] = point("MESH", 0);  // the collapsed grid's point
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    // Direction image (0, 0): the angle difference is that of the test
    // direction (0, -0.1) alone, -90°, so the affine turns by +90°.
    const auto [x1, y1] = point("MESH", 1);
    EXPECT_NEAR(x1, 5.0f, 1e-5);
    EXPECT_NEAR(y1, 6.0f, 1e-5);
}

TEST_F(PipelineTest, InitAgainRebuildsTheContext) {
    ASSERT_NE(load(pivotedMesh()), nullptr);
    model_->setParamFloat("P", 0.5f);
    model_->update();
    ASSERT_EQ(model_->init(), ContextInitResult::Ok);  // back to the defaults of the file, everything recomputed
    model_->update();
    // With P back at its default 0, point 0 is at x = 10. −0.5 then blends pivots −1 and 0 to x =
    // 5.
    EXPECT_EQ(point("MESH", 0).first, 10.0f);
    model_->setParamFloat("P", -0.5f);
    model_->update();
    EXPECT_EQ(point("MESH", 0).first, 5.0f);
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    // The rebuilt context still draws the mesh.
    EXPECT_EQ(dp.calls.size(), 1u);
}

TEST_F(PipelineTest, DrawBeforeAnyUpdateDrawsNothing) {
    ASSERT_NE(load(pivotedMesh()), nullptr);
    RecordingDrawParam dp;
    model_->getModelContext()->draw(&dp);
    EXPECT_TRUE(dp.calls.empty());
}

TEST_F(PipelineTest, LookupsOfDrawablesAndTheirArrays) {
    ASSERT_NE(load(pivotedMesh()), nullptr);
    model_->update();
    EXPECT_EQ(model_->getDrawDataIndex("MESH"), 0);
    EXPECT_EQ(model_->getDrawDataIndex("NOT_A_MESH"), -1);
    int count = -1;
    // Index 5 is out of range for a model with one drawable, so the lookup gives nullptr and sets
    // the count to 0.
    EXPECT_EQ(model_->getTransformedPoints(5, &count), nullptr);
    EXPECT_EQ(count, 0);
    // A negative index is refused the same way.
    EXPECT_EQ(model_->getTransformedPoints(-1, &count), nullptr);
    int triangles = 0;
    // The count returned here is the triangle count, not the index count. The third index of the
    // only triangle is 2.
    const unsigned short* idx = model_->getIndexArray(0, &triangles);
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(triangles, 1);
    EXPECT_EQ(idx[2], 2);
    ::testing::internal::CaptureStdout();
    // getDrawData(3) is out of range too and prints an out-of-range message while returning
    // nullptr.
    EXPECT_EQ(model_->getDrawData(3), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("out of range ModelDrawContext@getBaseData()"),
              std::string::npos);
}

}  // namespace
}  // namespace mesh2d::pipeline
