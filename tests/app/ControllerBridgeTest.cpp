// The dispatcher on a live controller: actions by scheme, the markers, the
// purchase capture, and the rules for off-host pages and outside URLs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Base64.h"
#include "app/SecKeyWrapper.h"
#include "app/SettingsKeys.h"
#include "tests/app/ControllerFixture.h"

namespace app::testing {
namespace {

// Opens the game screen, then clears the web view records and the logs, so each test sees only its
// own navigations.
class BridgeTest : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        openGameScreen();
        web()->clearRecords();
        logs.clear();
    }
    // Counts the requests the web view actually loaded.
    std::size_t loads() { return web()->loadedRequests().size(); }
    std::vector<std::string> opened() { return system().openedUrls(); }
    // Shows a page of another host, as a link on the game page would.
    void showForeignPage() {
        // Loads and finishes a page of another host, so that it becomes the current page the
        // bridge judges requests by.
        web()->loadRequest(platform::UrlRequest::get("http://ads.example.net/banner.html"));
        web()->finishLoad();
        // Runs the main loop so the finished load is handled before the records are cleared.
        run(10);
        web()->clearRecords();
        logs.clear();
    }
};

// Bridge schemes are handled or refused but never loaded, and nothing is opened outside the
// client.
TEST_F(BridgeTest, ActionSchemesAreNeverLoaded) {
    int starts = controller->titleFlowStarts();
    struct {
        const char* url;
        const char* logged;  // a line the action leaves, or null
    } cases[] = {
        {"webview://javascript_stopBGM", "controller: javascript_stopBGM"},
        {"webview://javascript_playSE?name=se_01.ogg", "controller: javascript_playSE:"},
        {"webview://javascript_nope", "bridge: unknown action javascript_nope"},
        {"webview://javascript_stopBGM?x=1", "bridge: unknown action javascript_stopBGM:"},
        {"webview://javascript_playSE", "bridge: unknown action javascript_playSE"},
        {"mesh2d://wink", "bridge: unknown avatar action wink"},
        {"tapjoy://offers", nullptr},
        {"top://", nullptr},
    };
    for (const auto& c : cases) {
        logs.clear();
        // navigate reports whether the web view would load the URL. It is false for every scheme
        // in the list.
        EXPECT_FALSE(navigate(c.url)) << c.url;
        if (c.logged) {
            // Arguments on an action that takes none, and a missing query on one that needs it,
            // are both logged as unknown.
            EXPECT_TRUE(logs.contains(c.logged)) << c.url << "\n" << logs.text();
        }
    }
    EXPECT_EQ(loads(), 0u);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(controller->titleFlowStarts(), starts + 1);  // top:// only
}

TEST_F(BridgeTest, ArgumentsReachTheActionAsWritten) {
    ASSERT_NE(avatar(), nullptr);
    EXPECT_FALSE(navigate("mesh2d://motion?number=3"));
    // An action with a query is looked up with a trailing colon, as in "motion:". Without a query
    // it is looked up without one, as in "pause".
    ASSERT_EQ(avatar()->calls.back(), "motion:");
    EXPECT_EQ(avatar()->lastQuery, (Query{{"number", "3"}}));
    // Percent escapes reach the action undecoded. The pair a=b=c arrives as key a with value c.
    EXPECT_FALSE(navigate("mesh2d://change?name=%E3%81%82&a=b=c"));
    EXPECT_EQ(avatar()->lastQuery, (Query{{"name", "%E3%81%82"}, {"a", "c"}}));
    EXPECT_FALSE(navigate("mesh2d://pause"));
    EXPECT_EQ(avatar()->calls.back(), "pause");

    EXPECT_FALSE(navigate("webview://javascript_footerEnable?flg=true"));
    EXPECT_TRUE(controller->footer().footerEnable());
    // Sending TRUE in capitals to the Flg action leaves the footer disabled.
    EXPECT_FALSE(navigate("webview://javascript_footerEnableFlg?flg=TRUE"));
    EXPECT_FALSE(controller->footer().footerEnable());
}

// The controller table must hold exactly these 19 selectors, and no others.
TEST(ControllerActionTableTest, PagesReachExactlyTheListedActions) {
    const char* listed[] = {
        "javascript_playBGM:", "javascript_stopBGM", "javascript_playSE:", "javascript_stopSE",
        "javascript_playVoice:", "javascript_stopVoice", "javascript_volChange:", "javascript_setFadeOut:",
        "javascript_setFadeIn:", "javascript_webviewBack", "javascript_footerEnable:", "javascript_footerEnableFlg:",
        "javascript_footerImgFlg:", "javascript_setFooterEventFlg:", "javascript_changeFooterImgHomeChar:",
        "javascript_pushInfo:", "javascript_pushInfoCancel:", "javascript_postTwitter:", "javascript_imgSave:"};
    const auto& table = MyWebViewController::controllerActionTable();
    // The row count catches any extra entry that the lookups below would miss.
    EXPECT_EQ(table.rows().size(), std::size(listed));
    for (const char* name : listed) EXPECT_NE(table.find(name), nullptr) << name;
    // Methods the controller has for its own use must not be reachable from a page.
    for (const char* other : {"setHome", "loadApp", "webviewInit:", "dispatchAfterDownload", "viewDidLoad"}) {
        EXPECT_EQ(table.find(other), nullptr) << other;
    }
    const auto& avatarTable = avatarActionTable();
    for (const char* name : {"load:", "change:", "motion:", "switchState:", "cache:", "pause", "resume"}) {
        EXPECT_NE(avatarTable.find(name), nullptr) << name;
    }
    // The avatar table has exactly the seven actions listed above.
    EXPECT_EQ(avatarTable.rows().size(), 7u);
}

TEST_F(BridgeTest, ActionsMissingARequiredKeyAreLoggedAndSkipped) {
    // pushInfo without its text key is logged by the bridge and never reaches the controller.
    EXPECT_FALSE(navigate("webview://javascript_pushInfo?cate=1&time=60"));
    EXPECT_TRUE(logs.contains("bridge: javascript_pushInfo: without \"text\" ignored")) << logs.text();
    EXPECT_FALSE(logs.contains("controller: javascript_pushInfo:"));
    // playSE without a name is skipped in the same way.
    EXPECT_FALSE(navigate("webview://javascript_playSE?volume=1"));
    EXPECT_TRUE(logs.contains("without \"name\" ignored"));
    EXPECT_FALSE(logs.contains("controller: javascript_playSE:"));
    // Flags may be left out: they read as false.
    EXPECT_FALSE(navigate("webview://javascript_footerEnable?x=1"));
    EXPECT_FALSE(controller->footer().footerEnable());
}

TEST_F(BridgeTest, TopRestartsFromTheLogo) {
    int starts = controller->titleFlowStarts();
    controller->fades().setFadeStart(true);
    controller->outlets()._imageTitle->setImage(nullptr);
    EXPECT_FALSE(navigate("top://start"));
    // Cleared first, so loadApp put the maker logo up again (and marked it shown).
    EXPECT_NE(controller->outlets()._imageTitle->image(), nullptr);
    EXPECT_TRUE(controller->fades().fadeStart());
    EXPECT_EQ(controller->titleFlowStarts(), starts + 1);
}

TEST_F(BridgeTest, VoiceDataMarker) {
    struct {
        const char* query;
        int before, after;
        bool loads;
    } cases[] = {
        {"savedata_dlcv=2&x=1", 1, 3, false},
        {"x=1&savedata_dlcv=2", 1, 3, true},
        {"savedata_dlcv=9&x=1", 1, 1, false},
        {"x=1&savedata_dlcv=abc", 4, 4, true},
        {"x=1&savedata_dlcv=%34", 1, 5, true},
    };
    // As the cases show, a dlcv marker stores the marker's value plus one: 2 gives 3, and %34
    // decodes to 4 and gives 5. The values 9 and abc leave the stored value unchanged. When the
    // marker is the first parameter, the page is not loaded; instead the download state goes to 1,
    // the fade starts and the title flow restarts. When the marker comes later, the page loads
    // with none of these.
    for (const auto& c : cases) {
        // The value is written as a float and read back as an integer.
        prefs().setFloat(kKeyVoiceDlKey, float(c.before));
        controller->downloadFlow().setDlState(0);
        controller->fades().setFadeStart(false);
        int starts = controller->titleFlowStarts();
        std::string url = appBase() + "/mypage.php?" + c.query;
        EXPECT_EQ(navigate(url), c.loads) << c.query;
        EXPECT_EQ(prefs().integerForKey(kKeyVoiceDlKey), c.after) << c.query;
        EXPECT_EQ(controller->downloadFlow().dlState() == 1, !c.loads) << c.query;
        EXPECT_EQ(controller->fades().fadeStart(), !c.loads) << c.query;
        EXPECT_EQ(controller->titleFlowStarts(), starts + (c.loads ? 0 : 1)) << c.query;
    }
}

TEST_F(BridgeTest, ResetMarkerDeletesTheRecordAndSetsTheFlag) {
    // The download record lives in the caches directory. The test writes one so its deletion can
    // be seen.
    std::string record = backend->directories().caches() + "/localDownloadData.txt";
    std::ofstream(record) << "1,2,3";
    // The marker page still loads.
    EXPECT_TRUE(navigate(appBase() + "/reset.php?savedata_reset=1"));
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(prefs().boolForKey(kKeyDlResetFlg));
    // Nothing to delete: the flag is set all the same.
    prefs().setFloat(kKeyDlResetFlg, 0);
    EXPECT_TRUE(navigate(appBase() + "/reset.php?savedata_reset=1"));
    EXPECT_TRUE(prefs().boolForKey(kKeyDlResetFlg));
}

TEST_F(BridgeTest, BrowserMarkerAppendsTheEncipheredId) {
    std::string uuid = *prefs().stringForKey(kKeyUuid);
    // The id is built like this: the stored UUID is enciphered with the controller's secret key,
    // then base64-encoded.
    std::string id = dataEncodedWithBase64(SecKeyWrapper::doCipher(uuid, controller->getSecretKey(), kCCEncrypt));
    struct {
        const char* encodedTarget;
        std::string opened;
    } cases[] = {
        {"https%3A%2F%2Fshop.example.jp%2Fa%3Fb%3D1", "https://shop.example.jp/a?b=1&id=" + id},
        {"https%3A%2F%2Fshop.example.jp%2Fa", "https://shop.example.jp/a?id=" + id},
    };
    // A target that already has a query gets &id= appended, and one without gets ?id=. The
    // trailing &z=1 belongs to the game page, not to the decoded target.
    for (const auto& c : cases) {
        system().clear();
        std::string page = appBase() + "/go.php?sp_aurl=" + c.encodedTarget + "&z=1";
        EXPECT_TRUE(navigate(page));  // the web view loads the page as well
        EXPECT_EQ(opened(), std::vector<std::string>{c.opened});
    }
    // Without a stored UUID the target opens as decoded.
    prefs().setString(kKeyUuid, "");
    system().clear();
    EXPECT_TRUE(navigate(appBase() + "/go.php?sp_aurl=https%3A%2F%2Fx.jp%2F"));
    EXPECT_EQ(opened(), std::vector<std::string>{"https://x.jp/"});
    int events = 0;
    for (const auto& call : backend->headlessTrackers().calls()) events += call.operation == "sendEvent";
    // The three marker navigations in this test leave three sendEvent calls on the tracker.
    EXPECT_EQ(events, 3);
}

TEST_F(BridgeTest, OutsideUrlsAreLimitedToWebAndHandOverSchemes) {
    struct {
        const char* url;
        const char* opened;  // null: dropped
    } cases[] = {
        {"mailto:info@example.jp", "mailto:info@example.jp"},
        {"tel:0312345678", "tel:0312345678"},
        {"line://msg/text/hello", "line://msg/text/hello"},
        {"browser:https://example.jp/news", "https://example.jp/news"},
        {"browser:file:///etc/passwd", nullptr},
        {"browser:tarvel-pelora-browser://x", nullptr},
    };
    // mailto, tel and line URLs open as given. browser: URLs open with the prefix removed, and
    // only when the target is a web page. A file target and the client's own scheme are dropped
    // with a log line.
    for (const auto& c : cases) {
        system().clear();
        logs.clear();
        EXPECT_FALSE(navigate(c.url)) << c.url;
        if (c.opened) {
            EXPECT_EQ(opened(), std::vector<std::string>{c.opened}) << c.url;
        } else {
            EXPECT_TRUE(opened().empty()) << c.url;
            EXPECT_TRUE(logs.contains("bridge: not opening")) << c.url;
        }
    }
    // A marker target that is not a web page is dropped too; the page still loads.
    system().clear();
    // The page carrying the marker still loads, but its file target is not opened.
    EXPECT_TRUE(navigate(appBase() + "/go.php?sp_aurl=file%3A%2F%2F%2Fetc%2Fpasswd"));
    EXPECT_TRUE(opened().empty());
}

TEST_F(BridgeTest, UrlsWithControlCharactersNeverLeaveTheClient) {
    const std::string page = appBase() + "/go.php?sp_aurl=";
    // The sms case is built with an explicit length so that the string keeps its embedded NUL. The
    // %2500 case decodes to the text %00 rather than a raw NUL, and it is refused as well.
    struct {
        std::string url;
        bool loads;  // a page with the marker still loads; hand-overs never do
    } cases[] = {
        {"mailto:info@example.jp?subject=a%00b", false},
        {"mailto:info@example.jp?subject=a\nb", false},                // raw line breaks never
        {"tel:03%0A12345678", false},
        {std::string("sms:1\0", 6), false},
        {"line://msg/text/hi%7F", false},
        {"browser:https://example.jp/news%00.html", false},
        {"browser:https://example.jp/\x01", false},
        {"browser:https://example.jp/a%0d%0aX:1", false},
        {page + "https%3A%2F%2Fshop.example.jp%2F%00", true},          // decodes to a raw NUL
        {page + "https%3A%2F%2Fshop.example.jp%2F%2500", true},        // decodes to the escape %00
        {page + "https%3A%2F%2Fshop.example.jp%2Fa%0Ab&z=1", true},
    };
    // For every case, nothing is opened and the refusal is logged, whether or not the page itself
    // loads.
    for (const auto& c : cases) {
        system().clear();
        logs.clear();
        EXPECT_EQ(navigate(c.url), c.loads) << c.url;
        EXPECT_TRUE(opened().empty()) << c.url;
        EXPECT_TRUE(logs.contains("bridge: not opening an URL with control characters")) << c.url << "\n"
                                                                                            << logs.text();
    }
    // The log line shows the decoded line break as an escape, not raw.
    EXPECT_TRUE(logs.contains("https://shop.example.jp/a%0Ab")) << logs.text();
    // Clean targets of the same paths still open.
    system().clear();
    // An escaped space is not a control character, so this target opens.
    EXPECT_FALSE(navigate("browser:https://example.jp/news%20today"));
    // %25E3%2581%2582 decodes to a percent-escaped character, with no control character in it, so
    // the target opens.
    EXPECT_TRUE(navigate(page + "https%3A%2F%2Fshop.example.jp%2F%25E3%2581%2582"));
    // A mail link writes the lines of its body as escaped line breaks.
    EXPECT_FALSE(navigate("mailto:info@example.jp?body=line%201%0D%0Aline%202"));
    ASSERT_EQ(opened().size(), 3u);
    EXPECT_EQ(opened()[0], "https://example.jp/news%20today");
    // Unlike the escaped line break in the tel number, the body's escaped CR LF is accepted and
    // passed on unchanged.
    EXPECT_EQ(opened()[2], "mailto:info@example.jp?body=line%201%0D%0Aline%202");
}

TEST_F(BridgeTest, PurchaseRequestIsCaptured) {
    // The second argument is the request body the page sends along with the navigation.
    EXPECT_FALSE(navigate("payment://shop/buy.php?product=item100&P=7", "a=1"));
    // The P parameter is removed from the stored URL, and the product parameter is kept.
    EXPECT_EQ(prefs().stringForKey(kKeyPaymentUrl), "payment://shop/buy.php?product=item100");
    EXPECT_EQ(prefs().stringForKey(kKeyPaymentPrm), "a=1");
    EXPECT_TRUE(logs.contains("controller: callPayment item100"));
    ASSERT_TRUE(controller->pageHost().requestAction());
    EXPECT_EQ(controller->pageHost().requestAction()->body, "a=1");

    // Without a query nothing is stored; without a product nothing is bought.
    logs.clear();
    // Without a query nothing is stored, so the earlier body a=1 remains.
    EXPECT_FALSE(navigate("payment://shop/buy.php", "b=2"));
    EXPECT_EQ(prefs().stringForKey(kKeyPaymentPrm), "a=1");
    // The trailing slash and P are removed and x=2 is kept. Without a body, the stored body is
    // removed. Without a product, no purchase is made.
    EXPECT_FALSE(navigate("payment://shop/other/?P=1&x=2"));
    EXPECT_EQ(prefs().stringForKey(kKeyPaymentUrl), "payment://shop/other?x=2");
    EXPECT_FALSE(prefs().objectForKey(kKeyPaymentPrm).has_value());
    EXPECT_FALSE(logs.contains("callPayment"));
    EXPECT_EQ(loads(), 0u);
}

TEST_F(BridgeTest, OffHostPagesGetNoNativeActions) {
    showForeignPage();
    // Set to 1 so that any change made by the marker below would show.
    prefs().setFloat(kKeyVoiceDlKey, 1);
    // Every native scheme is refused while a foreign page is shown.
    for (const char* url : {"webview://javascript_footerEnable?flg=true", "mesh2d://motion?number=1", "top://",
                            "payment://shop/buy.php?product=item100"}) {
        logs.clear();
        EXPECT_FALSE(navigate(url)) << url;
        EXPECT_TRUE(logs.contains("bridge: refused")) << url;
    }
    EXPECT_FALSE(controller->footer().footerEnable());
    // The check works both when the fake avatar has no calls and when its last call is something
    // other than motion.
    EXPECT_NE(avatar()->calls.empty() ? "" : avatar()->calls.back(), "motion:");
    EXPECT_FALSE(prefs().objectForKey(kKeyPaymentUrl).has_value());
    // Markers load as ordinary navigations and change nothing.
    EXPECT_TRUE(navigate(appBase() + "/x.php?savedata_dlcv=2&savedata_reset=1&sp_aurl=https%3A%2F%2Fa.jp"));
    EXPECT_EQ(prefs().integerForKey(kKeyVoiceDlKey), 1);
    EXPECT_FALSE(prefs().boolForKey(kKeyDlResetFlg));
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(controller->downloadFlow().dlState(), 0);
    // Hand-overs are not native actions.
    EXPECT_FALSE(navigate("mailto:a@b.jp"));
    EXPECT_EQ(opened(), std::vector<std::string>{"mailto:a@b.jp"});
}

// A page shown, then one navigation asked for by the page (or frame) at
// `asking`: whether the footer action it sends reaches the controller.
class PageOriginTest : public BridgeTest {
protected:
    void SetUp() override {
        // The game host is given without scheme or port. One page host is given the same way, and
        // the other with scheme and port.
        config.appHost = "game.example.jp";
        config.pageHosts = "cdn.example.jp, https://pages.example.jp:8443";
        // Set before the base SetUp, so the controller is built with these hosts.
        BridgeTest::SetUp();
    }
    void show(const std::string& page) {
        web()->loadRequest(platform::UrlRequest::get(page));
        web()->finishLoad();
        run(10);
    }
    // Disables the footer, then sends the footer action as a request from the page or frame
    // `asking`. The result is whether the action got through and enabled the footer.
    bool footerActionReaches(const std::string& asking, bool mainFrame) {
        controller->footer().setFooterEnable(false);
        auto request = platform::UrlRequest::get("webview://javascript_footerEnable?flg=true");
        request.mainFrame = mainFrame;
        request.frameUrl = asking;
        // The action scheme is not loaded, whatever the verdict.
        EXPECT_FALSE(web()->navigate(request, platform::NavigationType::Other));
        return controller->footer().footerEnable();
    }
};

TEST_F(PageOriginTest, MainPagesOfTheApplicationAndPageHosts) {
    struct {
        const char* page;
        bool trusted;
    } cases[] = {
        {"http://game.example.jp/index.php", true},
        {"https://game.example.jp/index.php", true},
        {"https://GAME.example.jp:443/", true},
        {"http://cdn.example.jp/event.html", true},
        {"https://cdn.example.jp/event.html", true},
        {"https://pages.example.jp:8443/a", true},
        {"https://pages.example.jp/a", false},
        {"https://game.example.jp:8443/", false},
        {"http://game.example.jp.evil/", false},
        {"http://evilgame.example.jp/", false},
        {"http://ads.example.net/banner.html", false},
    };
    // Hosts match case-insensitively, and port 443 on https counts as the default. An entry
    // without scheme or port accepts both http and https. An entry with port 8443 accepts only
    // that port. Look-alike hosts with extra text before or after the name are refused.
    for (const auto& c : cases) {
        show(c.page);
        logs.clear();
        // An empty frame URL on a main-frame request is judged by the page currently shown.
        EXPECT_EQ(footerActionReaches("", true), c.trusted) << c.page;
        EXPECT_EQ(logs.contains("bridge: refused"), !c.trusted) << c.page;
    }
}

TEST_F(PageOriginTest, FramesAndRedirectsAreJudgedByTheirOwnPage) {
    show("http://game.example.jp/index.php");
    // A frame of another host inside the game page gets nothing; a hidden
    // frame the game page itself navigates (no frame page) is the game page.
    EXPECT_FALSE(footerActionReaches("http://ads.example.net/banner.html", false));
    EXPECT_TRUE(logs.contains("bridge: refused webview://javascript_footerEnable?flg=true from a page of another host "
                              "(http://ads.example.net/banner.html)"))
        << logs.text();
    // about:blank is not treated as the game page.
    EXPECT_FALSE(footerActionReaches("about:blank", false));
    EXPECT_TRUE(footerActionReaches("https://cdn.example.jp/frame.html", false));
    // An empty frame URL on a sub-frame request is judged by the page shown.
    EXPECT_TRUE(footerActionReaches("", false));
    // A foreign server answering a link with a redirect to the bridge.
    EXPECT_FALSE(footerActionReaches("http://ads.example.net/click?to=webview", true));

    // A game frame inside a foreign page may, the foreign page may not.
    show("http://ads.example.net/banner.html");
    // The verdict follows the frame's own page, not the foreign page around it.
    EXPECT_TRUE(footerActionReaches("http://game.example.jp/frame.html", false));
    EXPECT_FALSE(footerActionReaches("", false));

    // Markers follow the same rule: a foreign frame's page URL changes nothing.
    show("http://game.example.jp/index.php");
    // A marker URL of the game host, asked for from a foreign frame, loads but does not set the
    // flag.
    auto frame = platform::UrlRequest::get("http://game.example.jp/x.php?savedata_reset=1");
    frame.mainFrame = false;
    frame.frameUrl = "http://ads.example.net/banner.html";
    EXPECT_TRUE(web()->navigate(frame, platform::NavigationType::Other));
    EXPECT_FALSE(prefs().boolForKey(kKeyDlResetFlg));
    frame.frameUrl = "http://game.example.jp/frame.html";
    // The same marker from a game frame does set the flag.
    EXPECT_TRUE(web()->navigate(frame, platform::NavigationType::Other));
    EXPECT_TRUE(prefs().boolForKey(kKeyDlResetFlg));
}

TEST_F(BridgeTest, AvatarActionsBeforeTheAvatarViewExist) {
    // Launching without opening the game screen leaves no avatar view for the action to reach.
    restart();
    launch();
    logs.clear();
    EXPECT_FALSE(navigate("mesh2d://motion?number=3"));
    EXPECT_TRUE(logs.contains("before the avatar view exists"));
}

}  // namespace
}  // namespace app::testing
