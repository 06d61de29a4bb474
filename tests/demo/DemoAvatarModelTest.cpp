// The generated model files load in the runtime with the parts the avatar
// view switches and the parameters it drives, and those parameters move
// what they are meant to move.
#include <algorithm>
#include <cmath>
#include <set>

#include "DemoAvatarSupport.h"
#include "mesh2d/ModelContext.h"
#include "mesh2d/draw/DDTexture.h"
#include "mesh2d/id/ParamID.h"
#include "mesh2d/id/PartsDataID.h"
#include "mesh2d/model/ModelImpl.h"
#include "mesh2d/model/PartsData.h"
#include "mesh2d/param/ParamDefFloat.h"
#include "mesh2d/param/ParamDefSet.h"

namespace demoavatartest {
namespace {

// The twenty parts each model must define: trophy and front, a moving and an _OFF part for each of
// eight accessories, and the blush and sweat parts.
const std::vector<std::string> kSwitchedParts = {
    "PARTS_TROPHY",        "PARTS_FRONT_ACC",     "PARTS_BODY_ACC1", "PARTS_BODY_ACC1_OFF", "PARTS_BODY_ACC2",
    "PARTS_BODY_ACC2_OFF", "PARTS_HAIR_ACC1",     "PARTS_HAIR_ACC1_OFF", "PARTS_HAIR_ACC2", "PARTS_HAIR_ACC2_OFF",
    "PARTS_FACE_ACC1",     "PARTS_FACE_ACC1_OFF", "PARTS_FACE_ACC2", "PARTS_FACE_ACC2_OFF", "PARTS_BACK_ACC1",
    "PARTS_BACK_ACC1_OFF", "PARTS_BACK_ACC2",     "PARTS_BACK_ACC2_OFF", "PARTS_SHY_001", "PARTS_SWEAT"};

struct Box {
    // Bounds start inverted, so the first point sets all four. With no points the box stays
    // inverted and height() is negative (about -2e9).
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    float height() const { return y1 - y0; }
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
};

class DemoAvatarModel : public DemoModelTest {
protected:
    // The drawable's points in model space after an update.
    std::vector<float> points(const char* drawable) {
        // update runs first, so the points reflect any parameter set since the previous call.
        model_->update();
        int count = 0;
        const float* p = model_->getTransformedPoints(model_->getDrawDataIndex(drawable), &count);
        EXPECT_GT(count, 0) << "no points for " << drawable;
        // Points are interleaved x,y pairs, so count points fill 2*count floats. A null pointer
        // gives an empty vector, which farthest reports as no movement.
        return p == nullptr ? std::vector<float>() : std::vector<float>(p, p + 2 * count);
    }
    // How far the farthest point went between two updates.
    static float farthest(const std::vector<float>& a, const std::vector<float>& b) {
        float most = 0;
        // Only pairs present in both vectors are compared, and the k + 1 bound stops before a half
        // pair.
        for (size_t k = 0; k + 1 < std::min(a.size(), b.size()); k += 2) {
            most = std::max(most, std::hypot(a[k] - b[k], a[k + 1] - b[k + 1]));
        }
        return most;
    }
    // The drawable's bounds in model space after an update.
    Box box(const char* drawable) {
        model_->update();
        int count = 0;
        const float* p = model_->getTransformedPoints(model_->getDrawDataIndex(drawable), &count);
        Box b;
        EXPECT_GT(count, 0) << "no points for " << drawable;
        // A null pointer leaves the box at its inverted start.
        for (int k = 0; p != nullptr && k < count; ++k) {
            b.x0 = std::min(b.x0, p[2 * k]);
            b.x1 = std::max(b.x1, p[2 * k]);
            b.y0 = std::min(b.y0, p[2 * k + 1]);
            b.y1 = std::max(b.y1, p[2 * k + 1]);
        }
        return b;
    }
};

TEST_F(DemoAvatarModel, EveryModelFileHasTheSwitchedPartsTheDrivenParametersAndAllTwentySlots) {
    // Eight model files, one for each pose, group and height, each taken from 1 to 2.
    for (int pose = 1; pose <= 2; ++pose) {
        for (int group = 1; group <= 2; ++group) {
            for (int height = 1; height <= 2; ++height) {
                SCOPED_TRACE(modelPath(pose, group, height));
                ASSERT_NE(load(pose, group, height), nullptr);
                const mesh2d::ModelImpl* impl = model_->getModelImpl();
                std::set<std::string> parts;
                for (int i = 0; i < impl->getPartsDataCount(); ++i) {
                    parts.insert(impl->getPartsData(i)->getPartsDataID()->toChar());
                }
                for (const std::string& name : kSwitchedParts) EXPECT_TRUE(parts.count(name)) << name;
                // Blush and sweat wait for the page; everything else shows until the look says otherwise.
                EXPECT_EQ(model_->getPartsOpacity("PARTS_SHY_001"), 0.0f);
                EXPECT_EQ(model_->getPartsOpacity("PARTS_SWEAT"), 0.0f);
                EXPECT_EQ(model_->getPartsOpacity("PARTS_TROPHY"), 1.0f);

                // Parameters are keyed by id, so each driven id below can be looked up with its
                // range.
                std::map<std::string, const mesh2d::ParamDefFloat*> params;
                const mesh2d::ParamDefSet* defs = impl->getParamDefSet();
                for (int i = 0; i < defs->getParamDefFloatCount(); ++i) {
                    params[defs->getParamDefFloat(i)->getParamID()->toChar()] = defs->getParamDefFloat(i);
                }
                // Rest is the parameter's default value: the eyes rest open at 1, the mouth shut
                // at 0, and the bust centred in -1..1.
                const struct {
                    const char* id;
                    float min, max, rest;
                } driven[] = {{"PARAM_MOUTH_OPEN_Y", 0, 1, 0}, {"PARAM_BUST", -1, 1, 0},
                              {"PARAM_EYE_L_OPEN", 0, 1, 1},   {"PARAM_EYE_R_OPEN", 0, 1, 1}};
                for (const auto& d : driven) {
                    ASSERT_TRUE(params.count(d.id)) << d.id;
                    EXPECT_EQ(params[d.id]->getMinValue(), d.min) << d.id;
                    EXPECT_EQ(params[d.id]->getMaxValue(), d.max) << d.id;
                    EXPECT_EQ(params[d.id]->getDefaultValue(), d.rest) << d.id;
                }

                // Every draw data is read as a DDTexture to get its slot. Twenty distinct slots
                // with a minimum of 0 and a maximum of 19 means each of 0..19 is used once.
                std::set<int> slots;
                mesh2d::ModelContext* context = model_->getModelContext();
                for (int i = 0; i < context->getDrawDataCount(); ++i) {
                    slots.insert(static_cast<mesh2d::DDTexture*>(context->getDrawData(i))->getTextureNo());
                }
                EXPECT_EQ(slots.size(), 20u);
                EXPECT_EQ(*slots.begin(), 0);
                EXPECT_EQ(*slots.rbegin(), 19);
            }
        }
    }
}

TEST_F(DemoAvatarModel, DrivenParametersMoveWhatTheyAreMeantTo) {
    // Each case: a parameter set away from rest, a drawable that must move
    // (a point of it goes at least `least` units) and one that must not.
    const struct {
        const char* param;
        float value;
        const char* moves;
        const char* stays;
        float least;
    } cases[] = {
        {"PARAM_EYE_L_OPEN", 0, "D_EYE_L", "D_EYE_R", 30},
        {"PARAM_EYE_R_OPEN", 0, "D_EYE_R", "D_EYE_L", 30},
        {"PARAM_MOUTH_OPEN_Y", 1, "D_MOUTH", "D_FACE", 20},
        {"PARAM_BUST", 1, "D_TORSO", "D_FACE", 8},
        {"PARAM_ACC_SWAY", 1, "D_HAIR_ACC1_F", "D_HAIR_ACC1_F_OFF", 15},
        {"PARAM_ACC_SWAY", 1, "D_BACK_ACC2", "D_BACK_ACC2_OFF", 15},
        {"PARAM_ARM_R", 1, "D_ARM_R_MESH", "D_ARM_L_MESH", 100},
        {"PARAM_ANGLE_X", 30, "D_HAIR_FRONT", "D_TORSO", 15},
    };
    // The height-2 model of pose 1, group 1 is used for every case.
    ASSERT_NE(load(1, 1, 2), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        // Rest positions are taken before the parameter changes; points() updates the model each
        // time.
        const std::vector<float> movesAtRest = points(c.moves), staysAtRest = points(c.stays);
        model_->setParamFloat(c.param, c.value);
        EXPECT_GE(farthest(points(c.moves), movesAtRest), c.least) << c.moves;
        // The drawable that must stay may drift only by float noise, under 0.01 units.
        EXPECT_LT(farthest(points(c.stays), staysAtRest), 0.01f) << c.stays;
        // The model is deleted and reloaded, so the next case starts with every parameter at rest.
        // model_ is cleared so it never holds freed memory if the reload fails.
        delete model_;
        model_ = nullptr;
        ASSERT_NE(load(1, 1, 2), nullptr);
    }
}

TEST_F(DemoAvatarModel, ClosedEyesAndMouthAreThinLines) {
    ASSERT_NE(load(1, 2, 1), nullptr);
    model_->setParamFloat("PARAM_EYE_L_OPEN", 0);
    model_->setParamFloat("PARAM_EYE_R_OPEN", 0);
    // Both eyes are shut first. The mouth is measured at its rest value 0, then opened to 1 and
    // measured again.
    EXPECT_LT(box("D_EYE_L").height(), 8);
    EXPECT_LT(box("D_EYE_R").height(), 8);
    EXPECT_LT(box("D_MOUTH").height(), 8);
    model_->setParamFloat("PARAM_MOUTH_OPEN_Y", 1);
    EXPECT_GT(box("D_MOUTH").height(), 25);
}

// y grows downward, so "higher" means a smaller y0. Each comparison is against pose 1, group 1,
// height 1: tall height lifts the face top by over 40 units, pose 2 lifts the right arm by over
// 100, and group 2 widens the right eye.
TEST_F(DemoAvatarModel, PoseGroupAndHeightEachChangeTheFigure) {
    ASSERT_NE(load(1, 1, 1), nullptr);
    const Box shortHead = box("D_FACE"), handDown = box("D_ARM_R_MESH"), eye1 = box("D_EYE_R");
    ASSERT_NE(load(1, 1, 2), nullptr);
    const Box tallHead = box("D_FACE");
    EXPECT_LT(tallHead.y0, shortHead.y0 - 40) << "the tall height stands a head higher";
    EXPECT_GT(tallHead.height(), shortHead.height());
    ASSERT_NE(load(2, 1, 1), nullptr);
    EXPECT_LT(box("D_ARM_R_MESH").y0, handDown.y0 - 100) << "the second pose raises her right arm";
    ASSERT_NE(load(1, 2, 1), nullptr);
    const Box eye2 = box("D_EYE_R");
    EXPECT_GT(eye2.x1 - eye2.x0, eye1.x1 - eye1.x0) << "the second group's eyes are wider";
    // The second group's right eye also sits lower, its centre having a larger y.
    EXPECT_GT(eye2.cy(), eye1.cy());
}

}  // namespace
}  // namespace demoavatartest
