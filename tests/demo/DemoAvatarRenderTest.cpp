// One frame of the demo avatar as the avatar view draws it (offscreen GL, the
// same projection), from the generated files a whole look names. Pixel
// probes show each layer in its own colour where it should be, and the
// driven parameters and switched parts changing the picture. The frames are
// written to the build tree for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoAvatarSupport.h"
#include "tools/demo-content/avatar/AvatarPaths.h"
#include "tools/render-model/ModelRenderer.h"

namespace demoavatartest {
namespace {

using rendermodel::Image;

struct Rgb {
    int r, g, b;
};

// Every slot worn, second accessories differing from the first.
const demoavatar::Look kLook = {
    {"Trophy", 1},   {"Front", 1},    {"Body", 1},     {"BodyAcc1", 1}, {"BodyAcc2", 2},   {"HairAcc1", 1},
    {"HairAcc2", 2}, {"FaceAcc1", 1}, {"FaceAcc2", 2}, {"BackAcc1", 1}, {"BackAcc2", 2},   {"Background", 1},
    {"Hair", 1},     {"Face", 1},     {"Skin", 1},     {"Height", 2},   {"Group", 1},      {"Pose", 1}};

// The render job of a look: its model and all twenty pictures, found by the templates.
rendermodel::RenderJob jobFor(const demoavatar::Look& look) {
    rendermodel::RenderJob job;
    job.width = 320;
    job.height = 480;
    for (const auto& t : demoavatar::partTemplates()) {
        const std::string file = imgDir() + "/" + demoavatar::expandTemplate(std::string(t.path), look).value_or("");
        if (t.number == 1000) job.modelBytes = readBytes(file);
        if (t.number >= 20) continue;
        Image picture;
        std::string error;
        EXPECT_TRUE(rendermodel::readPng(file, picture, error)) << error;
        job.textures.emplace_back(t.number, std::move(picture));
    }
    // As the avatar view leaves them after a load: still accessories shown, moving ones hidden.
    for (const char* acc : {"BODY_ACC1", "BODY_ACC2", "HAIR_ACC1", "HAIR_ACC2", "FACE_ACC1", "FACE_ACC2",
                            "BACK_ACC1", "BACK_ACC2"}) {
        job.partOpacities.emplace_back(std::string("PARTS_") + acc, 0.0f);
        job.partOpacities.emplace_back(std::string("PARTS_") + acc + "_OFF", 1.0f);
    }
    return job;
}

Image render(const rendermodel::RenderJob& job, const std::string& name) {
    Image frame;
    std::string error;
    EXPECT_TRUE(rendermodel::renderModel(job, frame, error)) << error;
    const std::string dir = PELORA_DEMO_AVATAR_RENDER_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(rendermodel::writePng(dir + "/" + name + ".png", frame, error)) << error;
    return frame;
}

// The pixel under a point of the drawing board (640 units across 320 pixels).
Rgb at(const Image& img, float x, float y) {
    const int px = static_cast<int>(x / 2), py = static_cast<int>(y / 2);
    const std::uint8_t* p = &img.rgba[(static_cast<size_t>(py) * img.width + px) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 40) {
    const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

struct Probe {
    const char* layer;
    float x, y;
    Rgb colour;
};

TEST(DemoAvatarRender, EachLayerShowsInItsOwnColourWhereItBelongs) {
    const Image frame = render(jobFor(kLook), "demo-avatar");
    ASSERT_EQ(frame.width, 320);
    const Probe probes[] = {
        {"sky", 600, 40, {119, 186, 245}},
        {"grass", 40, 900, {128, 204, 102}},
        {"feathered wing", 120, 440, {255, 255, 255}},
        {"butterfly wing", 540, 470, {255, 140, 26}},
        {"back hair", 175, 470, {103, 61, 36}},
        {"bangs", 370, 190, {117, 69, 41}},
        {"ribbon", 180, 222, {224, 31, 51}},
        {"star clip", 434, 236, {250, 194, 41}},
        {"skin", 300, 450, {255, 219, 194}},
        {"iris behind the lens", 284, 352, {75, 171, 141}},
        {"heart sticker", 404, 428, {255, 77, 140}},
        {"dress", 290, 580, {26, 148, 163}},
        {"arm", 236, 600, {255, 219, 194}},
        {"back of the skirt", 240, 805, {18, 104, 114}},
        {"satchel", 412, 728, {184, 107, 51}},
        {"plush", 350, 790, {255, 158, 199}},
        {"trophy", 550, 760, {250, 194, 41}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(at(frame, p.x, p.y), p.colour)) << p.layer;
}

TEST(DemoAvatarRender, EyesMouthBlushAndSwitchedPartsChangeThePicture) {
    rendermodel::RenderJob job = jobFor(kLook);
    job.params = {{"PARAM_EYE_R_OPEN", 0}, {"PARAM_MOUTH_OPEN_Y", 1}};
    job.partOpacities.insert(job.partOpacities.end(), {{"PARTS_SHY_001", 1}, {"PARTS_SWEAT", 1},
                                                        {"PARTS_TROPHY", 0}, {"PARTS_FACE_ACC1_OFF", 0}});
    const Image frame = render(job, "demo-avatar-wink");
    const Probe probes[] = {
        {"shut eye shows skin", 284, 352, {255, 219, 194}},
        {"open mouth", 310, 428, {158, 31, 46}},
        {"blush", 256, 410, {251, 131, 148}},
        {"sweat", 443, 280, {140, 204, 255}},
        {"no trophy: grass", 550, 900, {128, 204, 102}},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(at(frame, p.x, p.y), p.colour, 48)) << p.layer;
}

}  // namespace
}  // namespace demoavatartest
