// The loading screen with the real bundle pictures in the headless main
// window: each screen is saved as a PNG (for people to look at) and probed.
#include <gtest/gtest.h>

#include <filesystem>

#include "CGViewFixture.h"
#include "install/DownloadRun.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/TemporaryHome.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/Window.h"

namespace cgviewtest {
namespace {

using platform::ui::Rect;

// On the default 320 x 568 screen: install01 (640 x 854) fitted to the
// width, the 240 x 60 marks and the 300 x 90 button at half size below it.
constexpr Rect kPicture{0, 55.5, 320, 427};
// The picture ends at 55.5 + 427 = 482.5, leaving 85.5 points. The 30-point mark is centred in
// that space at 482.5 + 27.75 = 510.25, and the 45-point button at 482.5 + 20.25 = 502.75.
constexpr Rect kMark{100, 510.25, 120, 30};
constexpr Rect kButton{85, 502.75, 150, 45};
// The probes expect these colours from the real bundle's first two install pictures and from its
// start button.
constexpr std::uint32_t kInstall01 = 0x90A0B0;
constexpr std::uint32_t kInstall02 = 0xA0B0C0;
constexpr std::uint32_t kButtonPink = 0xE05AA0;

class CGViewScreens : public ::testing::Test {
protected:
    CGViewScreens() {
        // The bundle option is left empty, so the fixture's plain-coloured pictures play no part
        // here, and the home is the temporary directory itself.
        backend_ = std::make_unique<platform::headless::HeadlessBackend>(
            platform::headless::HeadlessBackend::Options{.home = home_.path(), .bundle = {}, .virtualTime = true});
        platform::setBackend(backend_.get());
        // Made up front so that every screenshot path has its directory.
        std::filesystem::create_directories(kScreensDir);
    }
    ~CGViewScreens() override { backend_.reset(); }

    // The window is saved and the file decoded back, so the probes read exactly the saved picture.
    // A failure is recorded by the EXPECTs and a null image goes back for the caller's
    // ASSERT_TRUE.
    platform::ui::ImagePtr shoot(const std::string& name) {
        const std::string path = std::string(kScreensDir) + "/" + name + ".png";
        EXPECT_TRUE(backend_->headlessWindowing().writeScreenshot(path)) << path;
        auto image = platform::ui::decodeImageFile(path);
        EXPECT_TRUE(image) << path;
        return image;
    }

    // The directory comes from a macro the build defines, and nothing here removes the screenshots
    // from it.
    static constexpr const char* kScreensDir = PELORA_CGVIEW_SCREENS_DIR;
    platform::headless::TemporaryHome home_;
    std::unique_ptr<platform::headless::HeadlessBackend> backend_;
};

TEST_F(CGViewScreens, EveryScreenOfAFirstInstallation) {
    backend_->preferences().setBool(install::kKeyDownloadFirst, true);
    auto& window = backend_->headlessWindowing().mainWindow();
    auto screen = std::make_shared<CGView>(window.bounds());
    screen->setBackgroundColor({1, 1, 1, 0});
    // Touches reach the screen only through the direct touchesBegan calls below.
    screen->setUserInteractionEnabled(false);
    window.addSubview(screen);
    const double w = window.bounds().width(), h = window.bounds().height();
    // Every layout constant above holds only for this window size.
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 568);

    screen->setDrawState(DrawState::NowLoading);
    screen->update();
    auto loading = shoot("cgview-state3-loading");
    ASSERT_TRUE(loading);
    // (320 - 120) / 2 = 100 and (568 - 30) / 2 = 269 place the mark alone in the middle of the
    // window.
    const Rect centred{(w - 120) / 2, (h - 30) / 2, 120, 30};
    EXPECT_GT(countColour(*loading, centred, 0xFFFFFF, 40), 50) << "the white caption of the mark";
    // Every pixel above the mark must be black: 269 rows of 320, 86080 pixels.
    EXPECT_EQ(countColour(*loading, {0, 0, w, centred.y()}, 0x000000), int(w * centred.y()));

    screen->setDrawState(DrawState::DownloadPage);
    screen->setDownloadParNum(42);
    // Sixty ticks are more than the 42 that a percentage climbing one point a tick needs.
    for (int i = 0; i < 60; ++i) screen->update();
    ASSERT_EQ(screen->downloadParNowNum(), 42);
    auto page = shoot("cgview-state4-download");
    ASSERT_TRUE(page);
    EXPECT_EQ(rgbAt(*page, kPicture.x() + 5, kPicture.maxY() - 5), kInstall01);
    EXPECT_EQ(rgbAt(*page, 5, kPicture.y() - 5), 0x000000u);
    EXPECT_GT(countColour(*page, kMark, 0xFFFFFF, 40), 50) << "the download mark";
    // The strip right of the mark, from x 220 and y 500.25, must hold the percentage text's
    // colour.
    EXPECT_GT(countColour(*page, {kMark.maxX(), kMark.y() - 10, 60, 30}, 0x00D9FF, 40), 30) << "42%";

    // The touch starts a slide to the next picture, and two ticks leave it part way with both
    // pictures on screen.
    screen->touchesBegan({});
    screen->update();
    screen->update();
    auto sliding = shoot("cgview-state4-sliding");
    ASSERT_TRUE(sliding);
    // Two fifths of the way: the first picture's left edge is 256 points out.
    EXPECT_EQ(rgbAt(*sliding, 60, kPicture.maxY() - 5), kInstall01);
    EXPECT_EQ(rgbAt(*sliding, 200, kPicture.maxY() - 5), kInstall02);

    screen->setDownloadParNum(100);
    // From 42 the percentage reaches 100 within these ticks and the slide ends, so the second
    // picture stays and the button takes the mark's place.
    for (int i = 0; i < 60; ++i) screen->update();
    auto start = shoot("cgview-state4-start");
    ASSERT_TRUE(start);
    EXPECT_EQ(screen->getTouchNextArea(), kButton);
    // Ten points in from the button's left edge at its middle height reads pixel (95, 525).
    EXPECT_EQ(rgbAt(*start, kButton.x() + 10, kButton.center().y), kButtonPink);
    EXPECT_EQ(rgbAt(*start, kPicture.x() + 5, kPicture.maxY() - 5), kInstall02);

    screen->setDrawState(DrawState::Clear);
    screen->update();
    auto clear = shoot("cgview-state2-clear");
    ASSERT_TRUE(clear);
    // The centre matching a corner shows that no picture, mark or button is left over the window.
    EXPECT_EQ(rgbAt(*clear, w / 2, h / 2), rgbAt(*clear, 2, 2)) << "nothing drawn over the window";
}

}  // namespace
}  // namespace cgviewtest
