// The demo avatar's motion indexes and motions: the emotions the avatar view
// plays, motion files that parse into tracks of the model's own parameters,
// and motions that move the model when played.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

#include "DemoAvatarSupport.h"
#include "mesh2d/id/ParamID.h"
#include "mesh2d/model/ModelImpl.h"
#include "mesh2d/motion/Mesh2DMotion.h"
#include "mesh2d/motion/Motion.h"
#include "mesh2d/param/ParamDefFloat.h"
#include "mesh2d/param/ParamDefSet.h"
#include "tools/render-model/MotionFrame.h"

namespace demoavatartest {
namespace {

// The folder is "000" followed by the pose, so it is four digits only for poses 1 to 9; the tests
// use 1 and 2.
std::string motionDir(int pose) { return imgDir() + "/mesh2d/mtn/000" + std::to_string(pose); }

nlohmann::json indexOf(int pose) {
    const std::vector<std::uint8_t> bytes = readBytes(motionDir(pose) + "/000" + std::to_string(pose) + "_motion.json");
    // Parsing without exceptions returns a discarded value on bad JSON, which is not an object, so
    // the checks below fail instead of throwing.
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// "id:once:blink" split at ":".
std::vector<std::string> fields(const std::string& motion) {
    // Each colon ends a field, and the text after the last colon is always pushed. So "a::b" gives
    // three fields with an empty middle, and a string with no colon gives one field.
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t colon; (colon = motion.find(':', at)) != std::string::npos; at = colon + 1) {
        out.push_back(motion.substr(at, colon - at));
    }
    out.push_back(motion.substr(at));
    return out;
}

// "motion" maps ids to files in the pose's folder. "emotion" must hold at least "1", "2" and "3",
// each a non-empty list of three-field entries. The first field must name a motion and the third
// must be 0 or 1.
TEST(DemoAvatarMotionIndex, EmotionsNameMotionsThatExistAndEmotionTwoPlaysThreeOnce) {
    for (int pose = 1; pose <= 2; ++pose) {
        SCOPED_TRACE(pose);
        const nlohmann::json index = indexOf(pose);
        ASSERT_TRUE(index.is_object());
        ASSERT_TRUE(index["motion"].is_object());
        ASSERT_TRUE(index["emotion"].is_object());
        for (const auto& [id, file] : index["motion"].items()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(motionDir(pose) + "/" + file.get<std::string>())) << id;
        }
        for (const char* emotion : {"1", "2", "3"}) ASSERT_TRUE(index["emotion"].contains(emotion)) << emotion;
        for (const auto& [emotion, list] : index["emotion"].items()) {
            ASSERT_TRUE(list.is_array() && !list.empty()) << emotion;
            for (const auto& entry : list) {
                const std::vector<std::string> f = fields(entry.get<std::string>());
                ASSERT_EQ(f.size(), 3u) << entry;
                EXPECT_TRUE(index["motion"].contains(f[0])) << entry;
                EXPECT_TRUE(f[2] == "0" || f[2] == "1") << entry;
            }
        }
        // Emotion 2 has three entries, none with "0" in the second field, the value the test
        // treats as looping.
        const auto& two = index["emotion"]["2"];
        ASSERT_EQ(two.size(), 3u);
        for (const auto& entry : two) EXPECT_NE(fields(entry.get<std::string>())[1], "0") << entry << " loops";
        // The fallback loops, so the avatar never stands still.
        EXPECT_EQ(fields(index["emotion"]["1"][0].get<std::string>())[1], "0");
    }
}

class DemoAvatarMotion : public DemoModelTest {
protected:
    // Names of all float parameters of the loaded model; every motion track must name one of them.
    std::set<std::string> modelParams() {
        std::set<std::string> names;
        const mesh2d::ParamDefSet* defs = model_->getModelImpl()->getParamDefSet();
        for (int i = 0; i < defs->getParamDefFloatCount(); ++i) {
            names.insert(defs->getParamDefFloat(i)->getParamID()->toChar());
        }
        return names;
    }
};

TEST_F(DemoAvatarMotion, EveryMotionParsesIntoTracksOfTheModelsParametersAndMovesIt) {
    for (int pose = 1; pose <= 2; ++pose) {
        // The height-2, group-1 model of each pose is loaded before its motions are checked.
        ASSERT_NE(load(pose, 1, 2), nullptr);
        const std::set<std::string> params = modelParams();
        const nlohmann::json index = indexOf(pose);
        for (const auto& [id, file] : index["motion"].items()) {
            SCOPED_TRACE(std::to_string(pose) + "/" + id);
            const std::vector<std::uint8_t> text = readBytes(motionDir(pose) + "/" + file.get<std::string>());
            // loadMotion takes the raw bytes and their length; the motion is deleted by hand once
            // its figures are read.
            mesh2d::Mesh2DMotion* motion = mesh2d::Mesh2DMotion::loadMotion(text.data(), static_cast<int>(text.size()));
            ASSERT_NE(motion, nullptr);
            EXPECT_EQ(motion->getFPS(), 30.0f);
            // At 30 fps, 30 frames or more is at least a second, and each track must hold exactly
            // one value per frame.
            EXPECT_GE(motion->getFrameCount(), 30);
            EXPECT_GE(motion->getTrackCount(), 3);
            for (int t = 0; t < motion->getTrackCount(); ++t) {
                const mesh2d::Motion* track = motion->getTrack(t);
                EXPECT_TRUE(params.count(track->getName().c_str())) << track->getName().c_str();
                EXPECT_EQ(track->getValueCount(), motion->getFrameCount()) << track->getName().c_str();
            }
            // The loop duration is read before the delete; a third of it is the time sampled
            // below.
            const int midway = motion->getLoopDurationMSec() / 3;
            delete motion;

            std::map<std::string, float> before;
            for (const std::string& p : params) before[p] = model_->getParamFloat(p.c_str());
            // applyMotionFrame sets the model's parameters from the motion text at that time. At
            // least one parameter must then differ from its earlier value by more than 0.05.
            ASSERT_TRUE(rendermodel::applyMotionFrame(model_, text, midway));
            int moved = 0;
            // The comparison counts as 1 when true, so moved is the number of changed parameters.
            for (const std::string& p : params) moved += std::fabs(model_->getParamFloat(p.c_str()) - before[p]) > 0.05f;
            EXPECT_GE(moved, 1) << "nothing moved a third of the way in";
        }
    }
}

TEST_F(DemoAvatarMotion, TheHappyMotionShutsTheEyesWhileTheWaveRaisesTheArm) {
    ASSERT_NE(load(1, 1, 2), nullptr);
    // Happy at 1000 ms must hold both eyes below 0.05, wave at 1000 ms the right arm above 0.6,
    // and surprise at 500 ms the mouth above 0.5. The other bound in each case is wide.
    const struct {
        const char* file;
        int atMSec;
        const char* param;
        float below, above;  // the value lies in (above, below)
    } cases[] = {
        {"happy.mtn", 1000, "PARAM_EYE_L_OPEN", 0.05f, -1},
        {"happy.mtn", 1000, "PARAM_EYE_R_OPEN", 0.05f, -1},
        {"wave.mtn", 1000, "PARAM_ARM_R", 2, 0.6f},
        {"surprise.mtn", 500, "PARAM_MOUTH_OPEN_Y", 2, 0.5f},
    };
    for (const auto& c : cases) {
        // Each case reloads the model, so no earlier motion's values carry over.
        ASSERT_NE(load(1, 1, 2), nullptr);
        ASSERT_TRUE(rendermodel::applyMotionFrame(model_, readBytes(motionDir(1) + "/" + c.file), c.atMSec));
        const float v = model_->getParamFloat(c.param);
        EXPECT_LT(v, c.below) << c.file << " " << c.param;
        EXPECT_GT(v, c.above) << c.file << " " << c.param;
    }
}

}  // namespace
}  // namespace demoavatartest
