// Round trips: writer-made models of every format version read back field by
// field, plus the header, version and end-marker rules.
#include <cstring>

#include "mesh2d/Mesh2D.h"
#include "mesh2d/base/AffineEnt.h"
#include "mesh2d/base/BDAffine.h"
#include "mesh2d/base/BDBoxGrid.h"
#include "mesh2d/draw/DDTexture.h"
#include "mesh2d/id/BaseDataID.h"
#include "mesh2d/id/DrawDataID.h"
#include "mesh2d/id/ParamID.h"
#include "mesh2d/id/PartsDataID.h"
#include "mesh2d/memory/AllocationMode.h"
#include "mesh2d/memory/MemoryParam.h"
#include "mesh2d/model/PartsData.h"
#include "mesh2d/param/ParamDefFloat.h"
#include "mesh2d/param/ParamDefSet.h"
#include "mesh2d/param/ParamPivots.h"
#include "mesh2d/param/PivotManager.h"
#include "tests/mesh2d/ReaderTestSupport.h"

namespace mesh2d::test {
namespace {

struct VersionCase {
    int version;
    bool header;
    bool backReferences;
};

class ModelRoundTripTest : public ReaderRuntimeTest, public ::testing::WithParamInterface<VersionCase> {};

std::string name(const ID* id) { return id ? id->toChar() : "(null)"; }

// Each case runs once: it writes the sample model for the case's version, loads it and checks
// every field, with version-gated fields checked against the version the reader actually sees.
TEST_P(ModelRoundTripTest, EveryFieldReadsBack) {
    const VersionCase vc = GetParam();
    modelwriter::Model desc = sampleModel(vc.version);
    desc.header = vc.header;
    desc.backReferences = vc.backReferences;
    // A file without the header is expected to read as version 0 whatever version the description
    // names, so all gated checks below use this value: case {10, false, true} expects no reflect
    // flags, no opacities and no option flags.
    const int version = vc.header ? vc.version : 0;

    LoadResult r = load(modelwriter::writeModel(desc));
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_NE(r.model, nullptr);
    // A headerless file still loads with code 0, but the loader logs "Invalid model data"; with a
    // header that text must not appear at all.
    EXPECT_EQ(r.output.find("Invalid model data") != std::string::npos, !vc.header) << r.output;
    const ModelImpl& m = *r.model;
    EXPECT_EQ(m.getCanvasWidth(), 1024);
    EXPECT_EQ(m.getCanvasHeight(), 2048);

    const ParamDefSet* defs = m.getParamDefSet();
    ASSERT_EQ(defs->getParamDefFloatCount(), 2);
    EXPECT_EQ(defs->getParamDefFloat(0)->getParamID(), ParamID::getID("PARAM_ANGLE_X"));
    EXPECT_EQ(defs->getParamDefFloat(0)->getMinValue(), -30.0f);
    EXPECT_EQ(defs->getParamDefFloat(0)->getMaxValue(), 30.0f);
    EXPECT_EQ(defs->getParamDefFloat(1)->getDefaultValue(), 0.5f);

    ASSERT_EQ(m.getPartsDataCount(), 2);
    const PartsData* p0 = m.getPartsData(0);
    const PartsData* p1 = m.getPartsData(1);
    EXPECT_EQ(p0->getPartsDataID(), PartsDataID::getID("PARTS_01"));
    // The two parts carry opposite lock and visibility flags, so a swapped or misread flag bit
    // fails one side.
    EXPECT_TRUE(p0->isLocked());
    EXPECT_TRUE(p0->isVisible());
    EXPECT_FALSE(p1->isLocked());
    EXPECT_FALSE(p1->isVisible());

    ASSERT_EQ(p0->getBaseDataCount(), 2);
    ASSERT_EQ(p0->getBaseData(0)->getType(), IBaseData::TYPE_BD_AFFINE);
    // The static_cast relies on the type check just above; being an ASSERT, it stops the test
    // before a wrong cast is used.
    const auto* affine = static_cast<const BDAffine*>(p0->getBaseData(0));
    // name() is used so a null ID fails as a readable "(null)" mismatch instead of a crash.
    EXPECT_EQ(name(affine->getBaseDataID()), "D_ROOT");
    EXPECT_EQ(name(affine->getTargetBaseDataID()), "DST_BASE");
    EXPECT_FALSE(affine->hasParent());
    const PivotManager* pm = affine->getPivotManager();
    ASSERT_EQ(pm->getParamPivotsCount(), 1);
    EXPECT_EQ(pm->getParamPivots(0)->getParamID(), ParamID::getID("PARAM_ANGLE_X"));
    ASSERT_EQ(pm->getParamPivots(0)->getPivotCount(), 2);
    EXPECT_EQ(pm->getParamPivots(0)->getPivotValues()[1], 30.0f);
    ASSERT_EQ(affine->getAffineCount(), 2);
    const AffineEnt* s0 = affine->getAffine(0);
    const AffineEnt* s1 = affine->getAffine(1);
    EXPECT_EQ(s0->originX, 10.0f);
    EXPECT_EQ(s0->originY, 20.0f);
    EXPECT_EQ(s0->scaleX, 1.5f);
    EXPECT_EQ(s0->scaleY, 2.5f);
    EXPECT_EQ(s0->rotationDeg, -15.0f);
    EXPECT_EQ(s1->rotationDeg, 15.0f);
    // Reflect bytes and deformer opacities exist from version 10 on.
    EXPECT_EQ(s0->reflectX, version >= 10);
    EXPECT_FALSE(s0->reflectY);
    EXPECT_EQ(s1->reflectY, version >= 10);
    if (version >= 10) {
        // From version 10 the affine holds one opacity per pivot combination: one parameter with
        // two pivot values gives two entries.
        ASSERT_NE(affine->getPivotOpacities(), nullptr);
        ASSERT_EQ(affine->getPivotOpacities()->size(), 2);
        EXPECT_EQ((*affine->getPivotOpacities())[1], 0.75f);
    } else {
        // Before version 10 the opacity array is absent (null) rather than empty.
        EXPECT_EQ(affine->getPivotOpacities(), nullptr);
    }

    ASSERT_EQ(p0->getBaseData(1)->getType(), IBaseData::TYPE_BD_BOX_GRID);
    const auto* grid = static_cast<const BDBoxGrid*>(p0->getBaseData(1));
    // IDs are compared as pointers, so this only holds because equal names are interned to one ID
    // object.
    EXPECT_EQ(grid->getTargetBaseDataID(), affine->getBaseDataID());
    EXPECT_TRUE(grid->hasParent());
    EXPECT_EQ(grid->getRowCount(), 2);  // rows come first in the file
    EXPECT_EQ(grid->getColumnCount(), 3);
    ASSERT_EQ(grid->getPivotPointsCount(), 1);
    const float* lattice = grid->getPivotPoints(0);
    // The lattice holds (columns + 1) x (rows + 1) points with x and y interleaved: 3 columns give
    // 4 points per row, so point (3, 1) is point 1 * 4 + 3 = 7, at floats 14 and 15.
    EXPECT_FLOAT_EQ(lattice[2 * (1 * 4 + 3)], 1.0f);      // point (3, 1): x
    EXPECT_FLOAT_EQ(lattice[2 * (1 * 4 + 3) + 1], 0.5f);  // and y
    // Only the presence of grid opacities is checked here, not their values.
    EXPECT_EQ(grid->getPivotOpacities() != nullptr, version >= 10);

    ASSERT_EQ(p0->getDrawDataCount(), 1);
    const auto* face = static_cast<const DDTexture*>(p0->getDrawData(0));
    EXPECT_EQ(face->getType(), IDrawData::TYPE_DD_TEXTURE);
    EXPECT_EQ(face->getDrawDataID(), DrawDataID::getID("D_FACE"));
    EXPECT_EQ(face->getTargetBaseDataID(), BaseDataID::getID("D_WARP"));
    // The average draw order lies inside the 505 to 515 range that the face's pivot draw orders
    // span.
    EXPECT_EQ(face->getAverageDrawOrder(), 510);
    ASSERT_EQ(face->getPivotDrawOrders()->size(), 3);
    EXPECT_EQ((*face->getPivotDrawOrders())[2], 515);
    EXPECT_EQ((*face->getPivotOpacities())[1], 0.5f);
    EXPECT_EQ(face->getTextureNo(), 3);
    EXPECT_EQ(face->getNumPoints(), 4);
    EXPECT_EQ(face->getNumPolygons(), 2);
    // Two triangles over four points, (0, 1, 2) and (1, 3, 2), so the index array holds 3 *
    // getNumPolygons() = 6 entries.
    const unsigned short expectedIndices[] = {0, 1, 2, 1, 3, 2};
    // The comparison covers 6 unsigned shorts (12 bytes), so it also checks the element width the
    // reader stores.
    EXPECT_EQ(std::memcmp(face->getIndexArray(), expectedIndices, sizeof(expectedIndices)), 0);
    ASSERT_EQ(face->getPivotPointsCount(), 3);
    // Point sets interleave x and y, so [7] is the y of point 3 in the third pivot combination's
    // point set.
    EXPECT_EQ(face->getPivotPoints(2)[7], 3.0f);
    EXPECT_EQ(face->getUvMap()[6], 1.0f);
    // Option flags exist from version 8 on.
    EXPECT_EQ(face->getOptionFlag(), version >= 8 ? 0x25 : 0);
    EXPECT_EQ(face->getOptionKanfGroup(), version >= 8 ? 77 : 0);
    EXPECT_EQ(face->getColorCompositionType(), version >= 8 ? 2 : 0);
    // Culling reads true only when the version predates the option flags; the version 8+ sample
    // leaves it false.
    EXPECT_EQ(face->isCulling(), version < 8);

    const auto* hair = static_cast<const DDTexture*>(p1->getDrawData(0));
    // The second part's mesh names the same target as the root affine and has no parameter pivots,
    // so a mesh with no pivot table still loads.
    EXPECT_EQ(name(hair->getTargetBaseDataID()), "DST_BASE");
    EXPECT_EQ(hair->getColorCompositionType(), 0);
    EXPECT_TRUE(hair->isCulling());
    EXPECT_EQ(hair->getPivotManager()->getParamPivotsCount(), 0);

    // The loaded model belongs to the test; every successful load is deleted before the test ends.
    delete r.model;
}

// Seven cases: one headerless file, versions 0, 7, 8, 9 and 10 with a header, and version 10 both
// with and without back references.
INSTANTIATE_TEST_SUITE_P(Versions, ModelRoundTripTest,
                         ::testing::Values(VersionCase{10, false, true}, VersionCase{0, true, true},
                                           VersionCase{7, true, false}, VersionCase{8, true, true},
                                           VersionCase{9, true, false}, VersionCase{10, true, true},
                                           VersionCase{10, true, false}),
                         [](const auto& info) {
                             // Builds a unique suffix per case, e.g. {7, true, false} gives
                             // "v7_norefs" and {10, false, true} gives "v10_noheader_refs".
                             return "v" + std::to_string(info.param.version) +
                                    (info.param.header ? "" : "_noheader") +
                                    (info.param.backReferences ? "_refs" : "_norefs");
                         });

class ModelFileRulesTest : public ReaderRuntimeTest {};

// The smallest model, written by hand: header, class 136 (two-byte number),
// class 137 with an empty list, an empty part list, width, height, end marker.
TEST_F(ModelFileRulesTest, HandWrittenEmptyModelMatchesTheWriter) {
    const std::vector<uint8_t> hand = {'m', 'o', 'c', 10, 0x81, 0x08, 0x81, 0x09, 15, 0, 15, 0,
                                       0, 0, 2, 128, 0, 0, 1, 224, 0x88, 0x88, 0x88, 0x88};
    modelwriter::Model empty;
    empty.width = 640;
    empty.height = 480;
    // A default description with only width and height set must encode to exactly these 24 bytes,
    // so writer and reader are pinned to the same layout.
    EXPECT_EQ(modelwriter::writeModel(empty), hand);
    LoadResult r = load(hand);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.model->getPartsDataCount(), 0);
    EXPECT_EQ(r.model->getParamDefSet()->getParamDefFloatCount(), 0);
    EXPECT_EQ(r.model->getCanvasWidth(), 640);
    EXPECT_EQ(r.model->getCanvasHeight(), 480);
    delete r.model;
}

TEST_F(ModelFileRulesTest, VersionsAboveTenAreRefusedWithCode2000) {
    // 11 is the first refused version; 255 is the largest a header byte can hold.
    for (int version : {11, 200, 255}) {
        modelwriter::Model desc = sampleModel(10);
        std::vector<uint8_t> bytes = modelwriter::writeModel(desc);
        // Byte 3 is the version byte after "moc"; patching it after writing keeps the rest a valid
        // version 10 body, so only the version check can refuse it.
        bytes[3] = static_cast<uint8_t>(version);
        LoadResult r = load(bytes);
        // Version refusal uses code 2000, distinct from the 2001 used for malformed content.
        EXPECT_EQ(r.code, 2000);
        EXPECT_EQ(r.model, nullptr);
        EXPECT_NE(r.output.find("Illegal data version ( available : 10 < loaded :: " + std::to_string(version)),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(ModelFileRulesTest, EndMarkerIsRequiredFromVersionEight) {
    struct Case {
        int version;
        bool marker;
        int code;
    };
    // Version 7 loads with or without the marker; version 8 and above fail with 2001 when it is
    // missing.
    const Case cases[] = {{7, false, 0}, {7, true, 0}, {8, true, 0}, {8, false, 2001}, {9, false, 2001},
                          {10, false, 2001}};
    for (const Case& c : cases) {
        modelwriter::Model desc = sampleModel(c.version);
        desc.endMarker = c.marker;
        LoadResult r = load(modelwriter::writeModel(desc));
        EXPECT_EQ(r.code, c.code) << "version " << c.version << " marker " << c.marker;
        if (c.code == 2001) {
            EXPECT_NE(r.output.find("Load Model EOF Check Error"), std::string::npos) << r.output;
        }
        delete r.model;
    }
    // A wrong marker value is as bad as none.
    std::vector<uint8_t> bytes = modelwriter::writeModel(sampleModel(9));
    // The file ends with the marker, so changing its last byte from 0x88 to 0x89 leaves a marker
    // of the wrong value.
    bytes.back() = 0x89;
    LoadResult r = load(bytes);
    EXPECT_EQ(r.code, 2001);
    EXPECT_EQ(r.model, nullptr);
}

TEST_F(ModelFileRulesTest, IdsAreSharedAcrossModels) {
    const std::vector<uint8_t> bytes = modelwriter::writeModel(sampleModel(10));
    LoadResult a = load(bytes);
    LoadResult b = load(bytes);
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    // The same ID pointer comes back from both loads because IDs are interned, while the parts are
    // separate objects.
    EXPECT_EQ(a.model->getPartsData(0)->getPartsDataID(), b.model->getPartsData(0)->getPartsDataID());
    EXPECT_NE(a.model->getPartsData(0), b.model->getPartsData(0));
    delete a.model;
    delete b.model;
}

// The range starts at 500 and is widened by the model's own pivot draw orders
// (the face mesh uses 505 to 515) and by nothing else.
TEST_F(ModelFileRulesTest, AcceptedModelsCarryTheirOwnDrawOrderRange) {
    const struct {
        int32_t otherOrder;
        int min;
        int max;
    } cases[] = {{-1234, -1234, 515}, {600, 500, 600}, {510, 500, 515}};
    for (const auto& c : cases) {
        modelwriter::Model desc = sampleModel(10);
        // The second part's mesh has no parameter pivots, hence one combination, so a single draw
        // order is the length it needs.
        desc.parts[1].meshes[0].drawOrders = std::vector<int32_t>{c.otherOrder};
        LoadResult r = load(modelwriter::writeModel(desc));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.model->getMinDrawOrder(), c.min) << c.otherOrder;
        EXPECT_EQ(r.model->getMaxDrawOrder(), c.max) << c.otherOrder;
        delete r.model;
    }
}

TEST_F(ModelFileRulesTest, IndicesAndTextureCoordinatesComeFromTheGpuHolder) {
    // Paged holders, so chunks of one holder share a page.
    const AllocationMode mode = defaultAllocationMode();
    // The allocation mode is process-wide, so it is restored right after the load and before any
    // ASSERT could end the test in paged mode.
    setDefaultAllocationMode(AllocationMode::Paged);
    LoadResult r = load(modelwriter::writeModel(sampleModel(10)));
    setDefaultAllocationMode(mode);
    ASSERT_EQ(r.code, 0);
    MemoryParam* param = r.model->getMemoryParam();
    ASSERT_NE(param->getGPUMemoryHolder(), nullptr);
    EXPECT_EQ(param->getAllocType(), 0);  // restored after the GPU arrays
    // The word before a chunk leads to its page, which names the holder's allocation type.
    const auto* face = static_cast<const DDTexture*>(r.model->getPartsData(0)->getDrawData(0));
    // Pivot points do not come from the GPU holder and so sit on another page, while indices and
    // texture coordinates share the holder's page.
    EXPECT_NE(UtMemory::getPageHeader(face->getIndexArray()), UtMemory::getPageHeader(face->getPivotPoints(0)));
    EXPECT_EQ(UtMemory::getPageHeader(face->getIndexArray()), UtMemory::getPageHeader(face->getUvMap()));
    delete r.model;
}

}  // namespace
}  // namespace mesh2d::test
