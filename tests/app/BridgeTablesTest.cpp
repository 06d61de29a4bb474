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

TEST(OriginTest, TrustsOnlyTheApplicationHostAndTheBundle) {
    const char* base = "http://127.0.0.1:8080";
    struct {
        const char* doc;
        bool trusted;
    } cases[] = {
        {"http://127.0.0.1:8080/index.php", true},
        {"http://127.0.0.1:8080", true},
        {"HTTP://127.0.0.1:8080/x", true},
        {"http://127.0.0.1:8081/x", false},
        {"https://127.0.0.1:8080/x", false},
        {"http://127.0.0.1.evil.com:8080/x", false},
        {"http://evil.com/?http://127.0.0.1:8080/", false},
        {"http://127.0.0.1:8080@evil.com/", false},
        {"file:///opt/bundle/page.html", true},
        {"file:///opt/bundle/../etc/passwd", false},
        {"file:///opt/bundlex/page.html", false},
        {"file:///etc/passwd", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTrustedDocument(c.doc, base, "/opt/bundle"), c.trusted) << c.doc;
    EXPECT_TRUE(isTrustedDocument("http://game.example.jp/", "http://game.example.jp", ""));
    EXPECT_TRUE(isTrustedDocument("http://game.example.jp:80/", "http://game.example.jp", ""));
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
