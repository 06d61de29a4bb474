// Footer pictures and taps, the curtain, the volume dialog and touch routing,
// checked on the controller's views and on rendered screenshots.
#include <gtest/gtest.h>

#include "app/SettingsKeys.h"
#include "install/CGView.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/Window.h"
#include "tests/app/ControllerFixture.h"

namespace app::testing {
namespace {

using platform::ui::Point;
using platform::ui::Rect;

// Same pixels as the bundle picture of that name.
bool shows(const platform::ui::ImagePtr& image, const std::string& name) {
    // A missing bundle picture or a null image never counts as a match, and the pixel buffers are
    // compared only after width and height agree, since && stops at the first false.
    auto expected = platform::ui::imageNamed(name);
    return image && expected && image->width() == expected->width() && image->height() == expected->height() &&
           image->pixels() == expected->pixels();
}

// Colour channels on a 0–255 scale, with alpha left out.
struct Rgb {
    int r, g, b;
};

Rgb probe(const platform::ui::ImagePtr& shot, double x, double y) {
    // The pixel is packed with red in the top byte, then green, then blue, and the low byte is
    // dropped. For example, 0xFF8A00FF reads as (255, 138, 0). Coordinates are truncated toward
    // zero by int(), so 46.9 reads column 46.
    std::uint32_t p = shot->pixel(int(x), int(y));
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 10) {
    // Each channel is checked on its own. With the default tolerance of 10, a got of (250, 140, 5)
    // against a want of (255, 138, 0) passes, because the differences are 5, 2 and 5.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // Printing both triples lets a failing EXPECT show the colour it actually found.
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

// Every test here starts on the game screen with its home page loaded.
class FooterTest : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        openGameScreen();
        // Records from the home page load are cleared so that assertions on scripts() see only
        // what the test itself caused.
        web()->clearRecords();
    }
    void page(const std::string& action) { ASSERT_FALSE(navigate("webview://" + action)); }
    platform::ui::ImagePtr picture(int button) {
        // Indexes 0–5 follow the numbering that footer taps report: return 0, gacha 1, event 2,
        // pelora 3, shop 4, menu 5.
        platform::ui::Button* buttons[] = {controller->outlets()._btnFooterReturn.get(), controller->outlets()._btnFooterGacha.get(),
                                           controller->outlets()._btnFooterEvent.get(), controller->outlets()._btnFooterPelora.get(),
                                           controller->outlets()._btnFooterShop.get(), controller->outlets()._btnFooterMenu.get()};
        return buttons[button]->currentImage();
    }
    // The centre is converted to root coordinates because window taps take root points.
    Point centreOf(const platform::ui::View& v) { return v.convertToRoot(v.bounds().center()); }
    void tapAt(Point p) { windowing().mainWindow().tap(p); }
};

TEST_F(FooterTest, PicturesFollowEnableEventAndSetType) {
    auto before = picture(1);
    page("javascript_setFooterEventFlg?id=1&flg=true");
    // The pointer must be the very same image object, so setting the event flag alone does not
    // repaint.
    EXPECT_EQ(picture(1), before);  // unchanged until a picture-setting action
    page("javascript_footerEnable?flg=true");
    EXPECT_TRUE(shows(picture(1), "footer_gacha2.png"));
    EXPECT_TRUE(shows(picture(4), "footer_shop.png"));
    page("javascript_footerEnable?flg=false");
    EXPECT_TRUE(shows(picture(1), "footer_gacha2_g.png"));
    EXPECT_TRUE(shows(picture(5), "footer_menu_g.png"));

    // Button 0 has no event variant: it ends up without a picture.
    page("javascript_setFooterEventFlg?id=0&flg=true");
    page("javascript_footerEnable?flg=true");
    EXPECT_EQ(picture(0), nullptr);

    page("javascript_setFooterEventFlg?id=3&flg=true");
    page("javascript_changeFooterImgHomeChar?flg=true");
    EXPECT_TRUE(shows(picture(3), "footer_home2.png"));
    // The disabled flag set here shows in the next repaint of button 3, hence the greyed kanojo
    // picture.
    page("javascript_footerEnableFlg?flg=false");
    page("javascript_changeFooterImgHomeChar?flg=false");
    EXPECT_TRUE(shows(picture(3), "footer_kanojo2_g.png"));

    // One button's picture; the enable flag stays as it was.
    page("javascript_footerImgFlg?id=4&flg=true");
    EXPECT_TRUE(shows(picture(4), "footer_shop.png"));
    EXPECT_FALSE(controller->footer().footerEnable());
}

TEST_F(FooterTest, OutOfRangeButtonIdsAreIgnored) {
    page("javascript_footerEnable?flg=true");
    auto before = picture(5);
    // 6 and -1 lie outside 0–5 and change nothing. "x9" has no leading digits, reads as 0, and so
    // greys button 0 instead.
    for (const char* action : {"javascript_footerImgFlg?id=6&flg=false", "javascript_footerImgFlg?id=-1&flg=false",
                               "javascript_footerImgFlg?flg=false&id=x9"}) {
        page(action);
    }
    EXPECT_EQ(picture(5), before);
    EXPECT_TRUE(shows(picture(0), "footer_return_g.png"));  // "x9" reads as 0
    logs.clear();
    // Out-of-range ids for the event flag are logged with the id as given, negative ones included.
    page("javascript_setFooterEventFlg?id=6&flg=true");
    page("javascript_setFooterEventFlg?id=-3&flg=true");
    EXPECT_TRUE(logs.contains("footer: event flag for button 6 ignored"));
    EXPECT_TRUE(logs.contains("footer: event flag for button -3 ignored"));
    // Nothing is asserted here beyond page() still requiring the navigation to be refused.
    page("javascript_setFooterEventFlg");  // no query at all: unknown action, logged
}

// An "id" that is left out reads like one with no digits: 0, the first button.
TEST_F(FooterTest, ActionsWithoutAnIdAddressButtonZero) {
    struct Case {
        const char* enable;  // sets every picture first
        const char* action;
        const char* picture0;
        bool eventFlag0;
    } cases[] = {
        {"javascript_footerEnable?flg=true", "javascript_footerImgFlg?flg=false", "footer_return_g.png", false},
        {"javascript_footerEnable?flg=false", "javascript_footerImgFlg?flg=true", "footer_return.png", false},
        {"javascript_footerEnable?flg=true", "javascript_footerImgFlg?id=&flg=false", "footer_return_g.png", false},
        {"javascript_footerEnable?flg=true", "javascript_setFooterEventFlg?flg=true", "footer_return.png", true},
        {"javascript_footerEnable?flg=true", "javascript_setFooterEventFlg?x=1", "footer_return.png", false},
    };
    // Button 0's event flag is reset before each case so that a true left by the fourth case
    // cannot leak into the fifth.
    for (const Case& c : cases) {
        controller->footer().setFooterEventFlg(0, false);
        page(c.enable);
        // Logs are cleared after the enable step so that only the action under test can produce an
        // "ignored" line.
        logs.clear();
        // An empty "id=" behaves like a missing id. A missing "flg" leaves the event flag false.
        // setFooterEventFlg does not repaint, so button 0 keeps its enabled picture.
        page(c.action);
        EXPECT_TRUE(shows(picture(0), c.picture0)) << c.action;
        EXPECT_EQ(controller->footer().footerEventFlg()[0], c.eventFlag0) << c.action;
        EXPECT_FALSE(logs.contains("ignored")) << c.action << ": " << logs.text();
        // Only button 0 may receive the flag; the other five stay false.
        for (int other = 1; other < 6; ++other) EXPECT_FALSE(controller->footer().footerEventFlg()[other]) << c.action;
    }
}

TEST_F(FooterTest, TapsReportTheButtonNumberWhileEnabled) {
    tapAt(centreOf(*controller->outlets()._btnFooterShop));
    // No footerFunc script is evaluated, since taps are ignored while the footer is disabled.
    EXPECT_TRUE(scripts().empty());  // footer starts disabled
    page("javascript_footerEnable?flg=true");
    tapAt(centreOf(*controller->outlets()._btnFooterShop));
    tapAt(centreOf(*controller->outlets()._btnFooterPelora));
    tapAt(centreOf(*controller->outlets()._btnFooterReturn));
    // Each tap evaluates footerFunc with the button's index, in tap order.
    EXPECT_EQ(scripts(), (std::vector<std::string>{"footerFunc(4);", "footerFunc(3);", "footerFunc(0);"}));
}

TEST_F(FooterTest, ScreenshotShowsTheChosenFooterPicture) {
    page("javascript_setFooterEventFlg?id=1&flg=true");
    page("javascript_footerEnable?flg=true");
    // Through a real PNG file, as the headless runner writes them.
    std::string file = home.path() + "/footer.png";
    // The screenshot goes through a file under the temporary home and is decoded back, so the PNG
    // encoder and decoder are exercised too.
    ASSERT_TRUE(windowing().writeScreenshot(file));
    auto shot = platform::ui::decodeImageFile(file);
    ASSERT_NE(shot, nullptr);
    Rect gacha = controller->outlets()._btnFooterGacha->frame();
    Rect shop = controller->outlets()._btnFooterShop->frame();
    // Above the caption the tiles show their fill: event orange, shop gold.
    EXPECT_TRUE(near(probe(shot, gacha.center().x, gacha.y() + gacha.height() * 0.15), {0xFF, 0x8A, 0x00}));
    EXPECT_TRUE(near(probe(shot, shop.center().x, shop.y() + shop.height() * 0.15), {0xD9, 0xB8, 0x4A}));
    page("javascript_footerEnable?flg=false");
    // This second shot comes straight from the windowing layer, with no file involved.
    shot = windowing().screenshot();
    EXPECT_TRUE(near(probe(shot, gacha.center().x, gacha.y() + gacha.height() * 0.15), {0x8C, 0x8C, 0x8C}));
}

TEST_F(FooterTest, TakeOverAndBack) {
    controller->goTitleHikitsugi();
    // Taking over loads the index page with new_change_flg=1.
    EXPECT_EQ(web()->loadedRequests().back().url, appBase() + "/index.php?new_change_flg=1");
    web()->finishLoad();
    controller->viewNextUrl(appBase() + "/second.php");
    web()->finishLoad();
    ASSERT_TRUE(web()->canGoBack());

    // While web view interaction is off, webviewBack does nothing, so the last request is still
    // the second page.
    controller->setWebviewUserInteractionEnabled(false);
    page("javascript_webviewBack");
    EXPECT_EQ(web()->loadedRequests().back().url, appBase() + "/second.php");
    controller->setWebviewUserInteractionEnabled(true);
    // Once interaction is back on, going back shows up as one more entry in loadedRequests, for
    // the earlier URL.
    page("javascript_webviewBack");
    EXPECT_EQ(web()->loadedRequests().back().url, appBase() + "/index.php?new_change_flg=1");
}

TEST_F(FooterTest, FadesAnimateTheCurtainAndAlwaysCallBack) {
    Rect pageArea = controller->outlets()._webView->frame();
    // The probe spot is 5 points in from the bottom-left corner of the web view's frame.
    Point spot{pageArea.x() + 5, pageArea.y() + pageArea.height() - 5};
    Rgb clear = probe(windowing().screenshot(), spot.x, spot.y);

    page("javascript_setFadeOut?time=1000");
    run(500);
    // After half of a 1000 ms fade-out, the curtain's on-screen alpha must be 0.5, within 0.02.
    EXPECT_NEAR(controller->outlets()._viewFade->presentationAlpha(), 0.5, 0.02);
    Rgb half = probe(windowing().screenshot(), spot.x, spot.y);
    // A black curtain at alpha 0.5 halves each channel: a clear colour of (200, 100, 40) expects
    // (100, 50, 20), within 8.
    EXPECT_TRUE(near(half, {clear.r / 2, clear.g / 2, clear.b / 2}, 8));
    EXPECT_TRUE(scripts().empty());
    // 500 + 510 = 1010 ms passes the 1000 ms end, so the callback has fired and the spot is black.
    run(510);
    EXPECT_EQ(scripts(), std::vector<std::string>{"callbackEndFadeOut();"});
    EXPECT_TRUE(near(probe(windowing().screenshot(), spot.x, spot.y), {0, 0, 0}, 2));

    // Zero time ends at once, still with its callback; an interrupted fade calls back too.
    web()->clearRecords();
    page("javascript_setFadeIn?time=0");
    // A zero-length fade still calls back, but only once the main loop has run, here for 1 ms.
    run(1);
    EXPECT_EQ(scripts(), std::vector<std::string>{"callbackEndFadeIn();"});
    EXPECT_DOUBLE_EQ(controller->outlets()._viewFade->alpha(), 0.0);
    web()->clearRecords();
    page("javascript_setFadeOut?time=800");
    run(300);
    // A fade-in that starts 300 ms into an 800 ms fade-out still triggers the fade-out's callback
    // first. The 200 ms fade-in is then over within the next 250 ms.
    page("javascript_setFadeIn?time=200");
    run(250);
    EXPECT_EQ(scripts(), (std::vector<std::string>{"callbackEndFadeOut();", "callbackEndFadeIn();"}));
    EXPECT_NEAR(controller->outlets()._viewFade->presentationAlpha(), 0.0, 0.01);
}

class OptionViewTest : public FooterTest {
protected:
    // Only direct subviews of the contents view are searched, matched by tag.
    std::vector<platform::ui::View*> tagged(int tag) {
        std::vector<platform::ui::View*> out;
        for (const auto& v : controller->outlets()._viewContents->subviews()) {
            if (v->tag() == tag) out.push_back(v.get());
        }
        return out;
    }
};

TEST_F(OptionViewTest, GeometryAndSliderValues) {
    // BGM is stored before the dialog opens. SE and voice keep their registered defaults of 0.5
    // and 1.0.
    prefs().setFloat(kKeyBgmVal, 0.25f);
    page("javascript_volChange?castId=3");
    EXPECT_EQ(controller->optionView().optionCastId(), 3);
    ASSERT_EQ(tagged(kTagOptionOverlay).size(), 1u);
    ASSERT_EQ(tagged(kTagOptionPanel).size(), 1u);
    platform::ui::View* overlay = tagged(kTagOptionOverlay)[0];
    platform::ui::View* panel = tagged(kTagOptionPanel)[0];
    EXPECT_EQ(overlay->frame(), controller->outlets()._viewContents->frame());
    EXPECT_EQ(overlay->backgroundColor(), (platform::ui::Color{0.3, 0.3, 0.3, 0.5}));
    // 46.5 is (320 − 227) / 2, which centres the 227-point panel across the fixture's default
    // 320-point screen width.
    EXPECT_EQ(panel->frame(), (Rect{46.5, 88, 227, 251}));

    struct {
        int tag;
        double y;
        float value;
    } sliders[] = {{kTagSliderBgm, 75, 0.25f}, {kTagSliderSe, 125, 0.5f}, {kTagSliderVoice, 175, 1.0f}};
    for (const auto& s : sliders) {
        auto* slider = dynamic_cast<platform::ui::Slider*>(panel->viewWithTag(s.tag));
        ASSERT_NE(slider, nullptr) << s.tag;
        EXPECT_EQ(slider->frame(), (Rect{30, s.y, 177, 23}));
        EXPECT_FLOAT_EQ(slider->value(), s.value);
        // Not continuous, so a value is reported only on release, as the slider test below checks.
        EXPECT_FALSE(slider->isContinuous());
        ASSERT_NE(slider->thumbImage(), nullptr);
        // The thumb is drawn at half the bundle picture's width.
        EXPECT_EQ(slider->thumbImage()->width(), platform::ui::imageNamed("gage_button.png")->width() / 2);
        ASSERT_NE(slider->minimumTrackImage(), nullptr);
        // The track picture stretches between 5-point caps on its left and right.
        EXPECT_EQ(slider->minimumTrackImage()->capInsets(), (platform::ui::EdgeInsets{0, 5, 0, 5}));
        EXPECT_FALSE(slider->maximumTrackImage()->isStretchable());
    }
    auto* close = panel->viewWithTag(kTagOptionClose);
    ASSERT_NE(close, nullptr);
    auto fin = platform::ui::imageNamed("fin_font.png");
    // The close button is half the size of fin_font.png and is placed by truncating offsets. For a
    // 100×40 picture this gives x = int(109 − 25) = 84, y = int(251 − 30) = 221, and a 50×20 size.
    EXPECT_EQ(close->frame(), (Rect{double(int(109 - fin->width() / 4.0)), double(int(251 - fin->height() * 0.75)),
                                    fin->width() / 2.0, fin->height() / 2.0}));

    // On screen: panel picture inside the panel, dimmed backdrop outside it.
    auto shot = windowing().screenshot();
    EXPECT_TRUE(near(probe(shot, panel->frame().x() + 20, panel->frame().y() + 150), {0xF4, 0xEE, 0xE0}));
    // The point (5, 5) is outside the panel, under the semi-transparent grey overlay, and must not
    // show the listed colour.
    EXPECT_FALSE(near(probe(shot, 5, 5), {0xFD, 0xF6, 0xFA}));
}

TEST_F(OptionViewTest, OverlayAndCloseRemoveItThePanelDoesNot) {
    page("javascript_volChange?castId=1");
    platform::ui::View* panel = tagged(kTagOptionPanel)[0];
    // A tap inside the panel leaves the dialog open.
    tapAt(panel->convertToRoot({10, 10}));
    EXPECT_EQ(tagged(kTagOptionPanel).size(), 1u);
    // The view the touch began in decides, not the one it ended in.
    auto& window = windowing().mainWindow();
    window.touchDown(panel->convertToRoot({10, 10}));
    window.touchUp({5, 5});
    EXPECT_EQ(tagged(kTagOptionPanel).size(), 1u);
    // The close button removes both the panel and the overlay.
    tapAt(panel->viewWithTag(kTagOptionClose)->convertToRoot({2, 2}));
    EXPECT_TRUE(tagged(kTagOptionPanel).empty());
    EXPECT_TRUE(tagged(kTagOptionOverlay).empty());

    // Twice stacks two copies; one tap on the overlay takes both away.
    page("javascript_volChange?castId=1");
    // Each volChange adds one more overlay and panel pair without removing the earlier one.
    page("javascript_volChange?castId=1");
    EXPECT_EQ(tagged(kTagOptionOverlay).size(), 2u);
    // The touch begins on the overlay and ends on a panel. By the began-view rule above it still
    // closes, and both pairs go.
    window.touchDown({5, 5});
    window.touchUp(tagged(kTagOptionPanel)[0]->convertToRoot({10, 10}));
    EXPECT_TRUE(tagged(kTagOptionOverlay).empty());
    EXPECT_TRUE(tagged(kTagOptionPanel).empty());
}

TEST_F(OptionViewTest, SliderReleaseReportsTheChange) {
    page("javascript_volChange?castId=1");
    auto* slider = tagged(kTagOptionPanel)[0]->viewWithTag(kTagSliderSe);
    // The thumb's centre is converted to root coordinates for the window's touch calls.
    Point thumb = slider->convertToRoot(dynamic_cast<platform::ui::Slider*>(slider)->thumbRect().center());
    logs.clear();
    auto& window = windowing().mainWindow();
    window.touchDown(thumb);
    window.touchMove({thumb.x + 30, thumb.y});
    EXPECT_FALSE(logs.contains("sliderChanged"));  // not continuous
    window.touchUp({thumb.x + 30, thumb.y});
    // The release logs the change together with the SE slider's tag.
    EXPECT_TRUE(logs.contains("sliderChanged tag 1004"));
}

class TouchRoutingTest : public ControllerFixture {
protected:
    // Launched only, so the title flow is on screen rather than the game page.
    void SetUp() override {
        ControllerFixture::SetUp();
        launch();
    }
    void tapAt(Point p) { windowing().mainWindow().tap(p); }
};

TEST_F(TouchRoutingTest, TitleTapsJumpToTheTitleThenStartTheDownload) {
    // The loading screen ignores touches, so taps pass through to the title image.
    auto screen = std::make_shared<CGView>(controller->outlets()._viewContents->frame());
    screen->setUserInteractionEnabled(false);
    controller->outlets()._viewContents->addSubview(screen);
    controller->setViewDraw(screen);
    controller->outlets()._imageTitle->setImage(platform::ui::imageNamed("caution.png"));
    controller->outlets()._imageTitle->setAlpha(0.4);
    // The title tap is armed at state 1.
    controller->titleFlow().setTitleToucheState(1);
    controller->titleFlow().setTitleToucheFlg(true);

    // The first tap swaps in title_back.jpg at full alpha and advances to state 2, leaving the
    // title armed.
    tapAt({160, 300});
    EXPECT_TRUE(shows(controller->outlets()._imageTitle->image(), "title_back.jpg"));
    EXPECT_DOUBLE_EQ(controller->outlets()._imageTitle->alpha(), 1.0);
    EXPECT_EQ(controller->titleFlow().titleToucheState(), 2);
    EXPECT_TRUE(controller->titleFlow().titleToucheFlg());

    // The second tap hides the title, disarms it and puts the loading screen into NowLoading.
    tapAt({160, 300});
    EXPECT_TRUE(controller->outlets()._imageTitle->isHidden());
    EXPECT_FALSE(controller->titleFlow().titleToucheFlg());
    EXPECT_EQ(screen->drawState(), CGView::DrawState::NowLoading);
    // The download is dispatched between 490 and 510 ms after the tap. Draining the queues runs
    // whatever the timer posted.
    run(490);
    backend->queues().drain();
    EXPECT_EQ(controller->downloadDispatches(), 0);
    run(20);
    backend->queues().drain();
    EXPECT_EQ(controller->downloadDispatches(), 1);
}

TEST_F(TouchRoutingTest, TitleTapIsIgnoredUntilArmed) {
    controller->titleFlow().setTitleToucheState(2);
    controller->titleFlow().setTitleToucheFlg(false);
    // At state 2 with the flag cleared, a tap changes nothing.
    tapAt({160, 300});
    EXPECT_FALSE(controller->outlets()._imageTitle->isHidden());
}

TEST_F(TouchRoutingTest, StartAreaEndsTheWaitEdgesIncluded) {
    controller->outlets()._imageTitle->setHidden(true);  // the touch lands on the web view
    auto screen = std::make_shared<CGView>(controller->outlets()._viewContents->frame());
    screen->setUserInteractionEnabled(false);
    controller->outlets()._viewContents->addSubview(screen);
    controller->setViewDraw(screen);
    struct {
        Rect area;
        Point tap;
        bool endsWait;
    } cases[] = {{{-1, -1, -1, -1}, {0, 0}, false},
                 {{100, 400, 120, 40}, {150, 420}, true},
                 {{100, 400, 120, 40}, {220, 440}, true},
                 {{100, 400, 120, 40}, {221, 420}, false}};
    for (const auto& c : cases) {
        screen->setTouchNextArea(c.area);
        // The wait is re-armed for each case, because a tap that hits the area clears it.
        controller->downloadFlow().setDlWaitFlg(true);
        tapAt(c.tap);
        EXPECT_EQ(!controller->downloadFlow().dlWaitFlg(), c.endsWait) << c.tap.x << "," << c.tap.y;
    }
    // Touch-began reaches the loading screen: it asks for its next picture.
    EXPECT_EQ(screen->moveFlg(), 1);
}

}  // namespace
}  // namespace app::testing
