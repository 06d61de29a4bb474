// Files the loader must refuse as a whole: inconsistent counts, hostile
// sizes, wrong classes, shared objects, truncations and corruptions. Every
// refusal is code 2001 with a null model, a message through UtDebug, and no
// chunk left behind (the fixture fails on the runtime's leak report).
#include <cmath>
#include <functional>
#include <limits>

#include "mesh2d/id/DrawDataID.h"
#include "mesh2d/id/PartsDataID.h"
#include "mesh2d/io/FileFormat2.h"
#include "tests/mesh2d/ReaderTestSupport.h"
#include "tools/modelwriter/Encoder.h"

namespace mesh2d::test {
namespace {

using modelwriter::Model;
using F = FileFormat2;

class ModelRefusalTest : public ReaderRuntimeTest {};

// Shortcuts into sampleModel: the root affine is part 0's deformer 0, the grid its deformer 1 and
// the face its first mesh; std::get throws if the sample's deformer order changes.
modelwriter::AffineDeformer& rootOf(Model& m) { return std::get<modelwriter::AffineDeformer>(m.parts[0].deformers[0]); }
modelwriter::GridDeformer& gridOf(Model& m) { return std::get<modelwriter::GridDeformer>(m.parts[0].deformers[1]); }
modelwriter::Mesh& faceOf(Model& m) { return m.parts[0].meshes[0]; }

// name labels failures, corrupt edits a fresh description before it is written, and message is a
// substring the log must contain.
struct RefusalCase {
    const char* name;
    std::function<void(Model&)> corrupt;
    const char* message;
};

TEST_F(ModelRefusalTest, InconsistentModelsAreRefused) {
    // NaN is captured by value into the lambdas that place it in a point set or pivot.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RefusalCase cases[] = {
        {"pivot count above its values", [](Model& m) { rootOf(m).pivots[0].countOverride = 3; }, "claims 3 pivots"},
        {"pivot count below its values", [](Model& m) { rootOf(m).pivots[0].countOverride = 1; }, "claims 1 pivots"},
        {"pivot table without pivots",
         [](Model& m) { faceOf(m).pivots[0].values.clear(); }, "has 0 pivots"},
        {"affine states fewer than combinations", [](Model& m) { rootOf(m).states.pop_back(); }, "affine states"},
        {"deformer opacities of another length",
         [](Model& m) { rootOf(m).opacities = std::vector<float>{1, 1, 1}; }, "opacities"},
        {"grid without rows", [](Model& m) { gridOf(m).rows = 0; }, "a grid of"},
        {"grid with negative columns", [](Model& m) { gridOf(m).columns = -4; }, "a grid of"},
        {"grid of 0x7FFFFFFF x 0x7FFFFFFF cells",
         [](Model& m) { gridOf(m).rows = gridOf(m).columns = 0x7FFFFFFF; }, "a grid of 2147483647 x 2147483647"},
        {"grid of 0x7FFFFFFF rows", [](Model& m) { gridOf(m).rows = 0x7FFFFFFF; }, "a grid of 3 x 2147483647"},
        {"grid of 32767 x 32767 cells (2^31 coordinates)",
         [](Model& m) { gridOf(m).rows = gridOf(m).columns = 32767; }, "a grid of 32767 x 32767"},
        {"grid points of another length", [](Model& m) { gridOf(m).points[0].pop_back(); }, "grid 0 does not hold"},
        {"grid sets fewer than combinations",
         [](Model& m) { gridOf(m).pivots = {{"PARAM_BREATH", {0, 1}, std::nullopt}}; }, "grids for"},
        {"triangle index at the point count", [](Model& m) { faceOf(m).indices[4] = 4; }, "triangle index 4"},
        {"index count not three per triangle", [](Model& m) { faceOf(m).triangleCount = 3; }, "index array"},
        {"indices for a partial triangle", [](Model& m) { faceOf(m).indices.pop_back(); }, "index array"},
        {"negative point count", [](Model& m) { faceOf(m).pointCount = -1; }, "-1 points"},
        {"point count 0x7FFFFFFF", [](Model& m) { faceOf(m).pointCount = 0x7FFFFFFF; }, "point set 0"},
        {"triangle count 0x7FFFFFFF", [](Model& m) { faceOf(m).triangleCount = 0x7FFFFFFF; }, "index array"},
        {"point set of another length", [](Model& m) { faceOf(m).points[1].resize(6); }, "point set 1"},
        {"point sets fewer than combinations", [](Model& m) { faceOf(m).points.pop_back(); }, "point sets"},
        {"texture coordinates of another length", [](Model& m) { faceOf(m).pointCount = 4; faceOf(m).uvs.resize(10); },
         "texture coordinates"},
        {"draw orders fewer than combinations",
         [](Model& m) { faceOf(m).drawOrders = std::vector<int32_t>{500}; }, "draw orders"},
        {"mesh opacities of another length",
         [](Model& m) { faceOf(m).opacities = std::vector<float>{}; }, "opacities"},
        {"draw order beyond the bound",
         [](Model& m) { faceOf(m).drawOrders = std::vector<int32_t>{500, 20000, 500}; }, "draw order 20000"},
        {"draw order below the bound",
         [](Model& m) { faceOf(m).drawOrders = std::vector<int32_t>{-10001, 500, 500}; }, "draw order -10001"},
        {"NaN in a point set", [nan](Model& m) { faceOf(m).points[0][3] = nan; }, "not finite"},
        {"infinite parameter bound",
         [](Model& m) { m.params[0].max = std::numeric_limits<float>::infinity(); }, "not finite"},
        {"NaN pivot", [nan](Model& m) { rootOf(m).pivots[0].values[0] = nan; }, "not finite"},
        {"too many pivot combinations",
         [](Model& m) {
             // Three parameters of 41 pivots each give 41^3 = 68921 combinations, just over the
             // 65535 limit, while each table alone is valid.
             std::vector<float> many(41);
             for (int i = 0; i < 41; ++i) many[i] = static_cast<float>(i);
             faceOf(m).pivots = {{"P1", many, std::nullopt}, {"P2", many, std::nullopt}, {"P3", many, std::nullopt}};
         },
         "more than 65535 pivot combinations"},
    };
    for (const RefusalCase& c : cases) {
        // Each case starts from a fresh sample, so corruptions never accumulate across cases.
        Model desc = sampleModel(10);
        c.corrupt(desc);
        LoadResult r = load(modelwriter::writeModel(desc));
        EXPECT_EQ(r.code, 2001) << c.name;
        EXPECT_EQ(r.model, nullptr) << c.name;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ":\n" << r.output;
        // Every refusal message must also name the loading function it came from.
        EXPECT_NE(r.output.find("@AMesh2DModel#loadModel_exe()"), std::string::npos) << c.name;
        // Deleting a null model is a no-op, and since EXPECT failures do not stop the loop, a
        // model wrongly returned is still freed.
        delete r.model;
    }
}

// A hand-built model whose stream the test can bend: two parts without
// deformers or drawables. `hook` may replace the second part's deformer list.
std::vector<uint8_t> twoPartModel(const std::function<void(modelwriter::Encoder&, int firstListNumber)>& hook) {
    modelwriter::Encoder e;
    for (char ch : std::string("moc")) e.byte(static_cast<uint8_t>(ch));
    e.byte(10);
    e.classNo(F::MODEL_IMPL);
    e.classNo(F::PARAM_DEF_SET);
    e.classNo(F::OBJECT_ARRAY); e.num(0); e.complete();
    e.complete();
    e.classNo(F::OBJECT_ARRAY);
    e.num(2);
    e.classNo(F::PARTS_DATA); e.byte(0x40); e.id(F::PARTS_DATA_ID, "A");
    // The count taken before part A's deformer list is written is the number that list receives
    // once completed, so the hook can back-reference it.
    const int firstList = e.completedCount();
    e.classNo(F::OBJECT_ARRAY); e.num(0); e.complete();
    e.classNo(F::OBJECT_ARRAY); e.num(0); e.complete();
    e.complete();
    e.classNo(F::PARTS_DATA); e.byte(0x40); e.id(F::PARTS_DATA_ID, "B");
    // The hook must write exactly one object in place of the second part's deformer list; the rest
    // of the stream is unchanged.
    if (hook) {
        hook(e, firstList);
    } else {
        e.classNo(F::OBJECT_ARRAY); e.num(0); e.complete();
    }
    e.classNo(F::OBJECT_ARRAY); e.num(0); e.complete();
    e.complete();
    e.complete();
    e.i32(640);
    e.i32(480);
    e.complete();
    // The end marker is required at version 10, so the unmodified stream must carry it to load.
    e.u32(0x88888888u);
    return e.take();
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST_F(ModelRefusalTest, StreamsWithTheWrongShapeAreRefused) {
    // A well-formed definition set placed where the root model belongs.
    std::vector<uint8_t> notAModel = {'m', 'o', 'c', 10, F::PARAM_DEF_SET, F::OBJECT_ARRAY, 0, 0x88, 0x88, 0x88, 0x88};
    // A class number of 0 in the root position, the case named "null root".
    std::vector<uint8_t> nullRoot = {'m', 'o', 'c', 10, 0, 0x88, 0x88, 0x88, 0x88};
    const StreamCase cases[] = {
        {"the hand-built model itself loads", twoPartModel(nullptr), nullptr},
        {"root of another class", notAModel, "where the field expects another class"},
        {"null root", nullRoot, "where the field expects another class"},
        {"a part's list shared with another part",
         twoPartModel([](modelwriter::Encoder& e, int first) { e.backReference(first); }), "second owner"},
        {"a string where a deformer list belongs",
         twoPartModel([](modelwriter::Encoder& e, int) { e.stringObject("x"); }),
         "where the field expects another class"},
        {"a model nested in a deformer list",
         twoPartModel([](modelwriter::Encoder& e, int) { e.classNo(F::OBJECT_ARRAY); e.num(1); e.classNo(F::MODEL_IMPL); }),
         "where the field expects another class"},
        {"a null deformer", twoPartModel([](modelwriter::Encoder& e, int) { e.classNo(F::OBJECT_ARRAY); e.num(1); e.nullObject(); }),
         "where the field expects another class"},
        {"a huge object array count", twoPartModel([](modelwriter::Encoder& e, int) { e.classNo(F::OBJECT_ARRAY); e.num(268435455); }),
         "illegal size of array"},
        {"empty file", {}, "range error"},
        {"header only", {'m', 'o', 'c'}, "range error"},
    };
    for (const StreamCase& c : cases) {
        LoadResult r = load(c.bytes);
        // A null message marks the control case, which must load and return a model.
        if (!c.message) {
            EXPECT_EQ(r.code, 0) << c.name << r.output;
            EXPECT_NE(r.model, nullptr);
            delete r.model;
            continue;
        }
        EXPECT_EQ(r.code, 2001) << c.name;
        EXPECT_EQ(r.model, nullptr) << c.name;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ":\n" << r.output;
        delete r.model;
    }
}

TEST_F(ModelRefusalTest, DeepNestingStopsAtTheLimit) {
    // Object arrays nested far deeper than any model, each holding one more array.
    std::vector<uint8_t> deep = {'m', 'o', 'c', 10, F::MODEL_IMPL, F::PARAM_DEF_SET};
    // Ten thousand arrays each claim one element, and nothing ever closes them.
    for (int i = 0; i < 10000; ++i) {
        deep.push_back(F::OBJECT_ARRAY);
        deep.push_back(1);
    }
    // Every field of a model names the classes it takes, so the nesting ends at
    // the first array where a definition belongs, whatever the depth asked for.
    LoadResult r = load(deep);
    // Refusal must come from the field's class check, not from running out of input or stack.
    EXPECT_EQ(r.code, 2001);
    EXPECT_EQ(r.model, nullptr);
}

// Every prefix of a valid file is a truncated file: none may load, and none may
// leave anything behind (a truncated old-version file must not pass with null fields).
TEST_F(ModelRefusalTest, EveryTruncationIsRefused) {
    // Version 10 and version 7 headered files and a headerless one; version 7 has no required end
    // marker, so only field reads can catch its truncations.
    for (const auto& [version, header] : {std::pair{10, true}, std::pair{7, true}, std::pair{0, false}}) {
        Model desc = sampleModel(version);
        desc.header = header;
        const std::vector<uint8_t> bytes = modelwriter::writeModel(desc);
        // n runs from 0 to size - 1, covering every proper prefix including the empty file.
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
            LoadResult r = load(prefix);
            // ASSERT stops at the first accepted prefix instead of reporting every one after it.
            ASSERT_NE(r.code, 0) << "version " << version << " truncated to " << n;
            ASSERT_EQ(r.model, nullptr);
        }
    }
}

// Single-byte corruptions anywhere in the file either load a consistent model
// or are refused; they never crash or leak.
TEST_F(ModelRefusalTest, ByteCorruptionsNeverCrashOrLeak) {
    const std::vector<uint8_t> bytes = modelwriter::writeModel(sampleModel(10));
    int accepted = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte is tried as 0x00, as 0xFF and with its lowest bit flipped.
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(bytes[i] ^ 0x01)}) {
            std::vector<uint8_t> copy = bytes;
            copy[i] = value;
            LoadResult r = load(copy);
            // A zero code and a returned model must always go together.
            EXPECT_EQ(r.code == 0, r.model != nullptr);
            accepted += r.code == 0;
            delete r.model;
        }
    }
    EXPECT_GT(accepted, 0);  // some bytes are free values (coordinates, texture numbers)
}

TEST_F(ModelRefusalTest, RefusedModelsLeaveNoDrawOrderRangeBehind) {
    Model desc = sampleModel(10);
    // Draw orders of 9000 would widen the range if it were recorded before the refusal; index 100
    // exceeds the face's four points and forces that refusal.
    faceOf(desc).drawOrders = std::vector<int32_t>{9000, 9000, 9000};
    faceOf(desc).indices[0] = 100;  // refused for another reason
    LoadResult r = load(modelwriter::writeModel(desc));
    EXPECT_EQ(r.code, 2001);
    LoadResult next = load(modelwriter::writeModel(sampleModel(10)));
    ASSERT_EQ(next.code, 0) << next.output;
    // The next model's maximum must come from its own face (515), not the refused file's 9000.
    EXPECT_EQ(next.model->getMaxDrawOrder(), 515);
    delete next.model;
}

TEST_F(ModelRefusalTest, DrawableCountIsBelow65535) {
    // The memory records search a list on every free; with half a million
    // chunks that would dominate, so this test runs without them.
    UtDebug::setMemoryDebugFlags(0);
    // Fetching these IDs before the baseline count keeps any objects their first creation adds out
    // of the comparison at the end.
    DrawDataID::getID("D_SAME");  // the interned IDs outlive the models
    PartsDataID::getID("PARTS_MANY");
    const int objectsBefore = LDObject::getInstanceCount();
    // 65534 is the largest drawable count accepted, 65535 the first refused.
    for (const int count : {65534, 65535}) {
        Model m;
        m.version = 10;
        modelwriter::Part part;
        part.id = "PARTS_MANY";
        modelwriter::Mesh mesh;
        mesh.id = "D_SAME";  // one interned name, back-referenced
        mesh.parent = "";
        part.meshes.assign(static_cast<size_t>(count), mesh);
        m.parts = {part};
        // With no parameter pivots each mesh has one combination, so it needs exactly one point
        // set, here empty.
        for (auto& meshRef : m.parts[0].meshes) meshRef.points = {{}};
        LoadResult r = load(modelwriter::writeModel(m));
        EXPECT_EQ(r.code, count < 65535 ? 0 : 2001) << count;
        if (r.code != 0) {
            EXPECT_NE(r.output.find("65535 drawables"), std::string::npos) << r.output;
        }
        delete r.model;
    }
    // After both loads, including the refused one, the object count must be back at the baseline.
    EXPECT_EQ(LDObject::getInstanceCount(), objectsBefore);
    // Memory records are switched back on so later tests keep their leak check.
    UtDebug::setMemoryDebugFlags(UtDebug::MEMORY_DEBUG_MEMORY_INFO_COUNT);
}

}  // namespace
}  // namespace mesh2d::test
