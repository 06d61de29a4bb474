// The scheme table, the markers and the trusted-origin rule.
#include <gtest/gtest.h>

#include "app/bridge/ActionTable.h"
#include "app/bridge/Markers.h"
#include "app/bridge/Origin.h"
#include "app/bridge/SchemeTable.h"

namespace app {
namespace {

TEST(SchemeTableTest, ExactCaseSensitiveNames) {
    struct {
        const char* scheme;
        SchemeKind kind;
    } cases[] = {
        {"mesh2d", SchemeKind::Avatar},       {"tapjoy", SchemeKind::Tapjoy},   {"webview", SchemeKind::Controller},
        {"top", SchemeKind::Top},             {"payment", SchemeKind::Payment}, {"mailto", SchemeKind::OpenOutside},
        {"tel", SchemeKind::OpenOutside},     {"sms", SchemeKind::OpenOutside}, {"line", SchemeKind::OpenOutside},
        {"browser", SchemeKind::Browser},     {"WebView", SchemeKind::Ordinary}, {"http", SchemeKind::Ordinary},
        {"https", SchemeKind::Ordinary},      {"", SchemeKind::Ordinary},       {"mesh2dx", SchemeKind::Ordinary},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyScheme(c.scheme), c.kind) << c.scheme;
    EXPECT_TRUE(isNativeAction(SchemeKind::Payment));
    EXPECT_FALSE(isNativeAction(SchemeKind::OpenOutside));
}

TEST(SchemeTableTest, OnlyWebAndHandOverSchemesLeaveTheClient) {
    for (const char* ok : {"https://example.com/a?b", "http://x", "mailto:a@b", "tel:123", "sms:1", "line://msg/text/x"}) {
        EXPECT_TRUE(mayOpenOutside(ok)) << ok;
    }
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "tarvel-pelora-browser://x", "ftp://x",
                            "https:no-host", "//https://x", "", "webview://javascript_stopBGM"}) {
        EXPECT_FALSE(mayOpenOutside(bad)) << bad;
    }
}

TEST(MarkersTest, ValueRunsToTheNextAmpersand) {
    auto v = findMarker("http://h/p?savedata_dlcv=2&x=1", kMarkerSavedataDlcv);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->raw, "2");
    EXPECT_TRUE(v->followedByAmp);
    v = findMarker("http://h/p?x=1&savedata_dlcv=2", kMarkerSavedataDlcv);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->followedByAmp);
    EXPECT_FALSE(findMarker("http://h/p?SAVEDATA_DLCV=2", kMarkerSavedataDlcv));
}

TEST(MarkersTest, VoiceKeyMergesOnlyOneToSeven) {
    struct {
        const char* raw;
        int current;
        int expected;
    } cases[] = {{"2", 1, 3}, {"9", 1, 1}, {"0", 5, 5}, {"x", 5, 5}, {"%34", 1, 5}, {"7abc", 0, 7},
                 {"%zz", 2, 2}, {"-1", 2, 2}, {"4", 4, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(mergeVoiceKey(c.current, voiceDataNumber({c.raw, false})), c.expected) << c.raw;
    }
}

TEST(MarkersTest, IdParameterJoinsWithQuestionMarkOrAmpersand) {
    EXPECT_EQ(appendIdParameter("https://x.jp/a", "AB+/="), "https://x.jp/a?id=AB+/=");
    EXPECT_EQ(appendIdParameter("https://x.jp/a?b=1", "AB+/="), "https://x.jp/a?b=1&id=AB+/=");
}

TEST(OriginTest, TrustsTheApplicationHostOverHttpAndHttps) {
    struct {
        const char* doc;
        bool trusted;
    } cases[] = {
        {"http://127.0.0.1:8080/index.php", true},
        {"http://127.0.0.1:8080", true},
        {"HTTP://127.0.0.1:8080/x", true},
        {"https://127.0.0.1:8080/x", true},
        {"http://127.0.0.1:08080/x", true},
        {"http://127.0.0.1:8081/x", false},
        {"https://127.0.0.1/x", false},
        {"http://127.0.0.1/x", false},
        {"http://127.0.0.1:80800/x", false},
        {"http://127.0.0.1:808/x", false},
        {"http://127.0.0.1.evil:8080/x", false},
        {"http://127.0.0.1.evil.com:8080/x", false},
        {"http://evil.com/?http://127.0.0.1:8080/", false},
        {"http://127.0.0.1:8080@evil.com/", false},
        {"ftp://127.0.0.1:8080/x", false},
        {"ws://127.0.0.1:8080/x", false},
        {"http:127.0.0.1:8080/x", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTrustedDocument(c.doc, "http://127.0.0.1:8080", ""), c.trusted) << c.doc;
    // Without a port each scheme has its own default, whichever was written.
    for (const char* host : {"game.example.jp", "http://game.example.jp", "https://Game.Example.jp/"}) {
        EXPECT_TRUE(isTrustedDocument("http://game.example.jp/", host, "")) << host;
        EXPECT_TRUE(isTrustedDocument("https://GAME.example.jp:443/a", host, "")) << host;
        EXPECT_TRUE(isTrustedDocument("http://game.example.jp:80/", host, "")) << host;
        EXPECT_FALSE(isTrustedDocument("https://game.example.jp:80/", host, "")) << host;
        EXPECT_FALSE(isTrustedDocument("http://game.example.jp:8080/", host, "")) << host;
        EXPECT_FALSE(isTrustedDocument("http://x.game.example.jp/", host, "")) << host;
    }
}

TEST(OriginTest, FurtherPageHostsAreTrustedExactly) {
    PageTrust trust{"127.0.0.1:8080", {"cdn.example.jp", " https://pages.example.jp:8443 ", "[::1]:9000"}, ""};
    struct {
        const char* doc;
        bool trusted;
    } cases[] = {
        {"https://cdn.example.jp/event/a.html", true},
        {"http://CDN.example.jp/", true},
        {"https://pages.example.jp:8443/x", true},
        {"http://pages.example.jp:8443/x", true},
        {"http://[::1]:9000/x", true},
        {"https://pages.example.jp/x", false},
        {"https://cdn.example.jp:8443/x", false},
        {"https://cdn.example.jp.evil/x", false},
        {"https://evilcdn.example.jp/x", false},
        {"http://[::1]/x", false},
        {"http://127.0.0.1:8080/", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isTrustedDocument(c.doc, trust), c.trusted) << c.doc;
    // Entries that do not name one host and port trust nothing.
    PageTrust broken{"", {"*.example.jp", "a.jp/path", "user@b.jp", "c.jp:", "d.jp:99999", "e.jp:80x"}, ""};
    for (const char* doc : {"http://x.example.jp/", "http://a.jp/path", "http://b.jp/", "http://c.jp/", "http://d.jp/",
                            "http://e.jp/", "http://e.jp:80/"}) {
        EXPECT_FALSE(isTrustedDocument(doc, broken)) << doc;
    }
}

TEST(OriginTest, HostEntriesAndLists) {
    EXPECT_EQ(splitHostList(" a.jp, ,b.jp:8443,,https://c.jp "),
              (std::vector<std::string>{"a.jp", "b.jp:8443", "https://c.jp"}));
    EXPECT_TRUE(splitHostList("").empty());
    auto entry = parseHostEntry("HTTPS://Pages.Example.jp:08443/");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->host, "pages.example.jp");
    EXPECT_EQ(entry->port, "8443");
    for (const char* bad : {"", "http://", ":80", "a.jp:", "a.jp:0", "a b.jp", "a.jp?x", "a.jp#x", "ftp://a.jp"}) {
        EXPECT_FALSE(parseHostEntry(bad)) << bad;
    }
}

TEST(OriginTest, BundleFilesByTheirNormalisedPath) {
    struct {
        const char* doc;
        bool trusted;
    } cases[] = {
        {"file:///opt/bundle/page.html", true},
        {"file:///opt/bundle/html/./a/../page.html", true},
        {"file:///opt//bundle//page.html", true},
        {"file://localhost/opt/bundle/page.html", true},
        {"file:///opt/bundle/%70age.html", true},
        {"file:///opt/bundle/a/%2e%2e/page.html", true},
        {"file:///opt/bundle", true},
        {"file:///opt/bundle/..", false},
        {"file:///opt/bundle/%2e%2e", false},
        {"file:///opt/bundle/%2E%2E/etc/passwd", false},
        {"file:///opt/bundle/..%2fetc/passwd", false},
        {"file:///opt/bundle/../etc/passwd", false},
        {"file:///opt/bundle/a/../../etc/passwd", false},
        {"file:///opt/bundle/./..", false},
        {"file:///opt/bundle/.", true},
        {"file:///opt/bundlex/page.html", false},
        {"file:///opt/bundle-evil/page.html", false},
        {"file:///opt/bundle%2d-evil/page.html", false},
        {"file:///opt/bundle%00/page.html", false},
        {"file:///opt/bundle/%zz", false},
        {"file:///opt/./bundle/page.html", true},
        {"file:///opt/x/../bundle/page.html", true},
        {"file:///etc/passwd", false},
        {"file://evil.example/opt/bundle/page.html", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTrustedDocument(c.doc, "http://127.0.0.1:8080", "/opt/bundle"), c.trusted) << c.doc;
        // The bundle directory itself may be written with a trailing "/" or "//".
        EXPECT_EQ(isTrustedDocument(c.doc, "http://127.0.0.1:8080", "/opt//bundle/"), c.trusted) << c.doc;
    }
    EXPECT_FALSE(isTrustedDocument("file:///opt/bundle/page.html", "http://127.0.0.1:8080", ""));
    EXPECT_FALSE(isTrustedDocument("file:///opt/bundle/page.html", "http://127.0.0.1:8080", "opt/bundle"));
}

TEST(OriginTest, NormalisedPaths) {
    struct {
        const char* path;
        const char* normal;
    } cases[] = {{"/", "/"}, {"", "/"}, {"/a/b/", "/a/b"}, {"//a//b", "/a/b"}, {"/a/./b/.", "/a/b"},
                 {"/a/../b", "/b"}, {"/..", "/"}, {"/../../a", "/a"}, {"/a/b/../..", "/"}, {"/a/...", "/a/..."}};
    for (const auto& c : cases) EXPECT_EQ(normalisePath(c.path), c.normal) << c.path;
}

struct Counter {
    int plain = 0;
    Query last;
    void stop() { ++plain; }
    void play(const Query& q) { last = q; }
};

TEST(ActionTableTest, NameCarriesColonOnlyWithQuery) {
    ActionTable<Counter> table({{"stop", &Counter::stop, nullptr}, {"play:", nullptr, &Counter::play}});
    Counter c;
    EXPECT_TRUE(table.invoke(c, "stop", std::nullopt));
    EXPECT_EQ(c.plain, 1);
    EXPECT_TRUE(table.invoke(c, "play", Query{{"name", "a"}}));
    EXPECT_EQ(c.last.at("name"), "a");
    // The wrong arity and unknown names reach nothing.
    EXPECT_FALSE(table.invoke(c, "stop", Query{}));
    EXPECT_FALSE(table.invoke(c, "play", std::nullopt));
    EXPECT_FALSE(table.invoke(c, "Stop", std::nullopt));
    EXPECT_FALSE(table.invoke(c, "", std::nullopt));
    EXPECT_EQ(c.plain, 1);
}

TEST(ActionTableTest, RequiredKeysGuardTheCall) {
    ActionTable<Counter> table({{"play:", nullptr, &Counter::play, {"name", "id"}}});
    Counter c;
    std::string missing;
    EXPECT_EQ(table.call(c, "play", Query{{"name", "a"}}, &missing), ActionTable<Counter>::Outcome::MissingKey);
    EXPECT_EQ(missing, "id");
    EXPECT_TRUE(c.last.empty());
    EXPECT_EQ(table.call(c, "play", Query{{"name", ""}, {"id", "1"}}), ActionTable<Counter>::Outcome::Called);
    EXPECT_EQ(c.last.at("id"), "1");
}

}  // namespace
}  // namespace app
