// The motion index a pose's files come with: sound indexes give their files
// and emotions; anything that would fetch outside the pose's folder, or that
// is not the expected shape, is logged and gives an empty index.
#include <gtest/gtest.h>

#include <string>

#include "avatar/MotionIndex.h"
#include "platform/Log.h"

namespace {

using avatar::MotionIndex;
using avatar::parseMotionIndex;

// Motions come back ordered by key: "idle" comes before "nod", although the JSON lists nod first.
// Each emotion keeps its list in order, and an empty list is kept as an entry.
TEST(AvatarMotionIndex, ASoundIndexGivesItsFilesInKeyOrderAndItsEmotions) {
    const MotionIndex index = parseMotionIndex(
        R"({"motion": {"nod": "nod.mtn", "idle": "sub/idle.mtn"},
            "emotion": {"1": ["idle:0:1"], "2": ["nod:1:1", "idle:0:0"], "3": []}})",
        "0001_motion.json");
    const std::vector<avatar::MotionFile> files = {{"idle", "sub/idle.mtn"}, {"nod", "nod.mtn"}};
    EXPECT_EQ(index.motions, files);
    const avatar::EmotionTable emotions = {{"1", {"idle:0:1"}}, {"2", {"nod:1:1", "idle:0:0"}}, {"3", {}}};
    EXPECT_EQ(index.emotions, emotions);
    // Either half may be missing: a pose with no motions is still a pose.
    EXPECT_EQ(parseMotionIndex("{}", "empty"), MotionIndex{});
    // An emotion table without any "motion" object still parses.
    EXPECT_EQ(parseMotionIndex(R"({"emotion": {"1": ["a:0:1"]}})", "e").emotions.size(), 1u);
}

// Each case must yield an empty index, a log line naming the index path with "ignored", and the
// case's reason. A path counts as leaving the directory for "..", an absolute path, a query
// string, percent-encoding, backslashes or emptiness. Motion names with ':' or an empty name are
// refused, since emotion entries are "name:x:y" strings. Emotion keys must be numbers, and the
// ten-digit key is refused as well.
TEST(AvatarMotionIndex, BrokenOrClimbingIndexesAreLoggedAndEmpty) {
    const struct {
        const char* json;
        const char* why;  // part of the log line
    } cases[] = {
        {"", "not JSON"},
        {"{\"motion\": {", "not JSON"},
        {"\xff\xfe{}", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"motion": ["idle.mtn"]})", "\"motion\" is not an object"},
        {R"({"motion": {"idle": 3}})", "is not text"},
        {R"({"motion": {"idle": "../0002/idle.mtn"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": "a/../../moc/0001_1_1.moc"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": "/etc/passwd"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": "idle.mtn?x=1"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": "%2e%2e/idle.mtn"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": "sub\\..\\idle.mtn"}})", "leaves the index's directory"},
        {R"({"motion": {"idle": ""}})", "leaves the index's directory"},
        {R"({"motion": {"id:le": "idle.mtn"}})", "motion strings cannot name"},
        {R"({"motion": {"": "idle.mtn"}})", "motion strings cannot name"},
        {R"({"emotion": ["idle:0:1"]})", "\"emotion\" is not an object"},
        {R"({"emotion": {"happy": ["idle:0:1"]}})", "not a number"},
        {R"({"emotion": {"1234567890": []}})", "not a number"},
        {R"({"emotion": {"1": "idle:0:1"}})", "is not a list"},
        {R"({"emotion": {"1": ["idle:0:1", 2]}})", "other than text"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so each reason is checked against that case's log alone.
        platform::LogCapture log;
        EXPECT_EQ(parseMotionIndex(c.json, "mtn/0001/0001_motion.json"), MotionIndex{}) << c.json;
        EXPECT_TRUE(log.contains("motion index mtn/0001/0001_motion.json ignored")) << log.text();
        EXPECT_TRUE(log.contains(c.why)) << c.json << "\n" << log.text();
    }
}

TEST(AvatarMotionIndex, MoreFilesThanMotionNumbersIsRefused) {
    // Builds an object of count motions named m0, m1, … all pointing at m.mtn.
    const auto indexOf = [](std::size_t count) {
        std::string json = R"({"motion": {)";
        // A comma goes before every entry except the first.
        for (std::size_t i = 0; i < count; ++i) json += (i ? ",\"m" : "\"m") + std::to_string(i) + "\": \"m.mtn\"";
        return json + "}}";
    };
    // Exactly kMaxMotionFiles entries are accepted; one more empties the motions and logs the
    // reason.
    EXPECT_EQ(parseMotionIndex(indexOf(avatar::kMaxMotionFiles), "full").motions.size(), avatar::kMaxMotionFiles);
    platform::LogCapture log;
    EXPECT_TRUE(parseMotionIndex(indexOf(avatar::kMaxMotionFiles + 1), "over").motions.empty());
    EXPECT_TRUE(log.contains("more motion files than can be numbered")) << log.text();
}

TEST(AvatarMotionIndex, FilesAreNamedAgainstTheIndexesDirectory) {
    // The base is the index URL minus its last slash and file name; with no slash there is no
    // base, so the result is empty.
    EXPECT_EQ(avatar::motionBaseUrl("http://h/img/mesh2d/mtn/0001/0001_motion.json"), "http://h/img/mesh2d/mtn/0001");
    EXPECT_EQ(avatar::motionBaseUrl("no-slash"), "");
}

}  // namespace
