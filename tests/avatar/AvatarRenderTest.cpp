// Frames of the demo avatar drawn by the avatar's renderer from the files a
// load hands over: the layers where they belong, the accessories' parts by
// their flags, the blush, the mouth on the clock, empty layers and refused
// files drawing nothing. One frame is written to the build tree to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DemoAvatarFiles.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCodec.h"

namespace avatartest {
namespace {

// readFrame returns kWidth * kHeight RGBA bytes, four per pixel, as checked in
// DrawsEveryLayerWhereItBelongs.
constexpr int kWidth = 320;
constexpr int kHeight = 480;
const Rgba kSky = {119, 186, 245, 255};
const Rgba kSkin = {255, 219, 194, 255};

class AvatarRender : public ::testing::Test {
protected:
    // The renderer reads the fixture's manual clock, so time moves only when a test advances it.
    void SetUp() override {
        renderer_ = avatar::AvatarRenderer::create(kWidth, kHeight, &clock_);
        ASSERT_NE(renderer_, nullptr);
    }

    // Each call draws before reading, so every probe sees the current settings rather than an
    // earlier frame.
    std::vector<std::uint8_t> frame() {
        renderer_->drawFrame();
        return renderer_->readFrame();
    }
    Rgba at(float x, float y) { return boardPixel(frame(), kWidth, x, y); }

    // Tests every alpha byte, one in four starting at index 3; an empty frame is not transparent,
    // so a renderer that returns nothing cannot pass.
    static bool transparent(const std::vector<std::uint8_t>& px) {
        for (size_t i = 3; i < px.size(); i += 4) {
            if (px[i] != 0) return false;
        }
        return !px.empty();
    }

    platform::ManualClock clock_;
    avatar::Look look_ = demoLook();
    DemoFiles files_ = demoFiles(look_);
    std::unique_ptr<avatar::AvatarRenderer> renderer_;
};

TEST_F(AvatarRender, DrawsEveryLayerWhereItBelongs) {
    loadInto(*renderer_, files_, look_);
    const std::vector<std::uint8_t> px = frame();
    ASSERT_EQ(px.size(), size_t(kWidth) * kHeight * 4);
    const struct {
        const char* layer;
        float x, y;
        Rgba colour;
    } probes[] = {
        {"sky", 600, 40, kSky},
        {"grass", 40, 900, {128, 204, 102, 255}},
        {"skin", 300, 450, kSkin},
        {"dress", 290, 580, {26, 148, 163, 255}},
        {"back hair", 175, 470, {103, 61, 36, 255}},
        {"trophy", 550, 760, {250, 194, 41, 255}},
    };
    for (const auto& p : probes) EXPECT_TRUE(near(boardPixel(px, kWidth, p.x, p.y), p.colour)) << p.layer;

    // The PNG is only for looking at by eye; the probes above are the actual checks.
    const std::string dir = PELORA_AVATAR_RENDER_DIR;
    std::filesystem::create_directories(dir);
    const auto picture = platform::ui::Image::fromPremultipliedPixels(kWidth, kHeight, px, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(platform::ui::writePng(*picture, dir + "/avatar-frame.png"));
}

TEST_F(AvatarRender, NothingIsDrawnUnlessTheAvatarIsShown) {
    const struct {
        const char* why;
        int type, result;
        bool locked;
    } cases[] = {
        {"avatar type 2", 2, 1, false},
        {"load failed", 1, 0, false},
        {"load running", 1, 1, true},
    };
    loadInto(*renderer_, files_, look_);
    for (const auto& c : cases) {
        renderer_->setAvatarType(c.type);
        renderer_->setLoadResult(c.result);
        renderer_->setLock(c.locked);
        EXPECT_TRUE(transparent(frame())) << c.why;
    }
    renderer_->setLock(false);
    renderer_->setAvatarType(1);
    EXPECT_FALSE(transparent(frame()));
}

TEST_F(AvatarRender, ARefusedModelLeavesNoModel) {
    loadInto(*renderer_, files_, look_);
    const std::vector<std::uint8_t> junk(200, 0x5A);
    platform::LogCapture log;
    // The junk bytes are refused, and the model loaded before them is dropped too, so the frame is
    // empty.
    EXPECT_FALSE(renderer_->loadModel(junk.data(), junk.size()));
    EXPECT_TRUE(log.contains("model file was refused"));
    EXPECT_FALSE(renderer_->hasModel());
    EXPECT_TRUE(transparent(frame()));
    // The layers stay and dress the next model.
    ASSERT_TRUE(renderer_->loadModel(files_.model.data(), files_.model.size()));
    EXPECT_TRUE(near(at(600, 40), kSky));
}

// The runtime draws a mesh whose texture is unset as an opaque white quad:
// an empty or unreadable layer must show what is behind it instead.
TEST_F(AvatarRender, AnEmptyOrBadLayerIsTransparentNotWhite) {
    std::vector<std::uint8_t> hugePng = files_.layers.at(19);
    hugePng[16] = hugePng[20] = 0x01;  // the header claims more than 16 million pixels a side
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    } cases[] = {
        {"never loaded", {}, nullptr},
        {"not a picture", {'<', 'h', 't', 'm', 'l', '>'}, "not a picture"},
        {"too large", hugePng, "too large"},
    };
    for (const auto& c : cases) {
        // Reloading without slot 19 each time starts every case from the same state before slot 19
        // is cleared or fed bad bytes.
        files_.layers.erase(19);  // the background: sky behind everything
        loadInto(*renderer_, files_, look_);
        platform::LogCapture log;
        if (c.logged) EXPECT_FALSE(renderer_->loadTexture(19, c.bytes.data(), c.bytes.size())) << c.what;
        else renderer_->clearTexture(19);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        }
        // A texture id of 0 means nothing is bound, and the sky point must be fully transparent
        // with zero tolerance rather than white.
        EXPECT_EQ(renderer_->textures().textureOf(19), 0u) << c.what;
        EXPECT_TRUE(near(at(600, 40), {0, 0, 0, 0}, 0)) << c.what;
        EXPECT_TRUE(near(at(300, 450), kSkin)) << c.what;  // the rest is still drawn
    }
    // Any valid picture serves here; only the slot numbers are meant to be refused.
    const std::vector<std::uint8_t>& sky = files_.layers.begin()->second;
    // One slot below zero and one equal to the slot count are both refused with a log entry.
    for (int slot : {-1, avatar::kTextureSlots}) {
        platform::LogCapture log;
        EXPECT_FALSE(renderer_->loadTexture(slot, sky.data(), sky.size())) << slot;
        EXPECT_TRUE(log.contains("no texture slot")) << slot;
    }
}

TEST_F(AvatarRender, AccessoriesShowTheirMovingOrStillPartByTheirFlags) {
    const struct {
        int worn, moves;
        float moving, still;
    } cases[] = {{1, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    loadInto(*renderer_, files_, look_);
    for (const auto& c : cases) {
        avatar::Look look = look_;
        avatar::MoveFlags flags = avatar::initialMoveFlags();
        look["HairAcc2"] = c.worn;
        flags["HairAcc2"] = c.moves;
        renderer_->applyPartVisibility(look, flags);
        EXPECT_EQ(renderer_->partOpacity("PARTS_HAIR_ACC2"), c.moving) << c.worn << c.moves;
        EXPECT_EQ(renderer_->partOpacity("PARTS_HAIR_ACC2_OFF"), c.still) << c.worn << c.moves;
        EXPECT_EQ(renderer_->partOpacity("PARTS_HAIR_ACC1_OFF"), 1.0f);  // the others keep to their own flags
    }
    // With the trophy off, the point where the trophy sat shows the grass behind it.
    look_["Trophy"] = 0;
    renderer_->applyPartVisibility(look_, avatar::initialMoveFlags());
    EXPECT_TRUE(near(at(550, 900), {128, 204, 102, 255})) << "no trophy: the grass shows";
}

TEST_F(AvatarRender, TheBlushShowsAfterTheCheekSettingUntilTheNextLoad) {
    const float x = 256, y = 410;
    loadInto(*renderer_, files_, look_);
    EXPECT_TRUE(near(at(x, y), kSkin));
    renderer_->setCheeks(true, false);
    EXPECT_EQ(renderer_->partOpacity("PARTS_SHY_001"), 1.0f);
    EXPECT_EQ(renderer_->partOpacity("PARTS_SWEAT"), 0.0f);
    // The blushing cheek is checked with a looser tolerance of 48 per channel.
    EXPECT_TRUE(near(at(x, y), {251, 131, 148, 255}, 48));
    // Reapplying visibility as a load does clears the blush, so the cheek shows plain skin again.
    renderer_->applyPartVisibility(look_, avatar::initialMoveFlags());  // what a load ends with
    EXPECT_FALSE(renderer_->blush());
    EXPECT_TRUE(near(at(x, y), kSkin));
}

TEST_F(AvatarRender, TheMouthFollowsTheClockWhileTheLipIsOn) {
    loadInto(*renderer_, files_, look_);
    renderer_->setLock(true);  // the parameters, not the pixels, are checked
    const struct {
        int ms;
        float mouth;
    } cases[] = {{0, 0.5f}, {78, 1.0f}, {157, 0.5f}, {236, 0.0f}};  // 0.5 + 0.5 sin(t / 50)
    renderer_->setLip(true);
    for (const auto& c : cases) {
        clock_.advanceTo(platform::Millis(c.ms));
        renderer_->drawFrame();
        EXPECT_NEAR(renderer_->paramValue("PARAM_MOUTH_OPEN_Y"), c.mouth, 0.002f) << c.ms << " ms";
    }
}

}  // namespace
}  // namespace avatartest
