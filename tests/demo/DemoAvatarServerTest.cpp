// The demo server's avatar files: every path the avatar's templates give for
// the demo catalogue (and every motion file an index names) is answered with
// the right kind of file, anything else below "/img/" is 404, and every
// request is logged. Also the path templates themselves.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/demo-content/avatar/AvatarPaths.h"
#include "tools/demo-server/DemoServer.h"

namespace {

using demoavatar::Look;

TEST(DemoAvatarPaths, TemplatesExpandAsTheAvatarViewExpandsThem) {
    // Pose 12 under %04d gives "0012". The look has no Body and nothing for template 0, so
    // expandTemplate returns an empty optional and value_or gives "".
    const Look look = {{"Pose", 12}, {"Group", 3}, {"Height", 2}, {"Hair", 5}, {"Skin", 2}, {"Face", 30}};
    const struct {
        int number;
        const char* path;  // "" when the part is absent
    } cases[] = {
        {1000, "mesh2d/moc/0012_3_2.moc"},
        {3000, "mesh2d/mtn/0012/0012_motion.json"},
        {6, "mesh2d/hair/front/5_f.png"},
        {11, "mesh2d/hair/back/5_b.png"},
        {9, "mesh2d/face/3/2/30_2.png"},
        {10, ""},  // no body: absent, nothing to request
        {0, ""},
    };
    for (const auto& c : cases) {
        // Each expected path is checked against the templates with the same number.
        for (const auto& t : demoavatar::partTemplates()) {
            if (t.number != c.number) continue;
            const auto path = demoavatar::expandTemplate(std::string(t.path), look);
            EXPECT_EQ(path.value_or(""), c.path) << t.path;
        }
    }
    // Skin appears twice in the face template and both places take the same value, 2.
    const auto face = demoavatar::expandTemplate("mesh2d/face/[Group:%d]/[Skin:%d]/[Face:%d]_[Skin:%d].png",
                                                 {{"Group", 1}, {"Skin", 2}, {"Face", 30}});
    EXPECT_EQ(face.value_or(""), "mesh2d/face/1/2/30_2.png");
    // The empty placeholders drop out of the text and leave only the padded pose.
    EXPECT_EQ(demoavatar::expandTemplate("mesh2d/mtn/[][Pose:%04d]/[Pose:%04d][]_motion.json", {{"Pose", 7}}).value_or(""),
              "mesh2d/mtn/0007/0007_motion.json");
}

TEST(DemoAvatarPaths, OnlyWhatATemplateCanGiveMatches) {
    const struct {
        const char* path;
        bool served;
    } cases[] = {
        {"mesh2d/face/1/2/30_2.png", true},   {"mesh2d/face/1/2/30_1.png", false},  // one skin, twice
        {"mesh2d/moc/0012_3_2.moc", true},    {"mesh2d/moc/12_3_2.moc", false},
        {"mesh2d/hair/front/0_f.png", false}, {"mesh2d/hair/front/05_f.png", false},
        {"mesh2d/hair/front/5_f.png.bak", false}, {"mesh2d/hair/front/x_f.png", false},
        {"mesh2d/mtn/0001/idle.mtn", true},   {"mesh2d/mtn/0001/../../moc/0001_1_1.moc", false},
        {"mesh2d/mtn/1/idle.mtn", false},     {"mesh2d/mtn/0001/.mtn", false},
        {"mesh2d/mtn/0001/idle.txt", false},  {"mesh2d/bg/1.png/", false},
        {"mesh2d/", false},                   {"", false},
    };
    // isAvatarPath accepts only what a template can give. The face's two skin numbers must agree,
    // the pose must be four digits, and numbers have no leading zero and are not 0. Motion files
    // need a non-empty name ending .mtn in a padded pose folder. Parent segments, trailing slashes
    // and extra suffixes fail.
    for (const auto& c : cases) EXPECT_EQ(demoavatar::isAvatarPath(c.path), c.served) << c.path;
}

TEST(DemoAvatarFiles, EveryGeneratedFileIsOneTheServerAnswers) {
    namespace fs = std::filesystem;
    const fs::path img = fs::path(PELORA_DEMO_CONTENT_DIR) / "img";
    std::map<std::string, int> byKind;
    // Every regular file under img/mesh2d is checked by its path relative to img, such as
    // mesh2d/hair/front/5_f.png, and counted by extension.
    for (const auto& entry : fs::recursive_directory_iterator(img / "mesh2d")) {
        if (!entry.is_regular_file()) continue;
        const std::string path = fs::relative(entry.path(), img).string();
        EXPECT_TRUE(demoavatar::isAvatarPath(path)) << path;
        ++byKind[entry.path().extension().string()];
    }
    // Two of each picture one key chooses (24), the face by group, skin and
    // face (8), the body by skin and outfit (4); a model per pose, group and
    // height; an index per pose with its six motions.
    EXPECT_EQ(byKind[".png"], 36);
    // The pictures add up as 24 + 8 + 4 = 36. The models are 2 poses × 2 groups × 2 heights = 8,
    // and the motions are 2 indexes × 6 = 12.
    EXPECT_EQ(byKind[".moc"], 8);
    EXPECT_EQ(byKind[".json"], 2);
    EXPECT_EQ(byKind[".mtn"], 12);
}

class DemoAvatarServer : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must start before the client is made, because the client needs the port it
        // bound.
        ASSERT_TRUE(server_.start());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
    }
    static demoserver::Options options() {
        demoserver::Options o;
        o.contentDir = PELORA_DEMO_CONTENT_DIR;
        return o;
    }
    // Status and body of a GET.
    std::pair<int, std::string> get(const std::string& path) {
        const auto result = client_->Get(path);
        // A request with no result reports status -1 and an empty body, so a server that does not
        // answer fails the status checks instead of crashing.
        return result ? std::make_pair(result->status, result->body) : std::make_pair(-1, std::string());
    }
    // Built from options() at construction, the server serves the demo content directory.
    demoserver::DemoServer server_{options()};
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(DemoAvatarServer, EveryTemplatePathOfSampleLooksIsAnsweredWithItsKindOfFile) {
    // Across the two looks, every key takes both values 1 and 2, so each template is fetched for
    // each catalogue value.
    const Look looks[] = {
        {{"Trophy", 1}, {"Front", 2}, {"Body", 1}, {"BodyAcc1", 1}, {"BodyAcc2", 2}, {"HairAcc1", 2}, {"HairAcc2", 1},
         {"FaceAcc1", 1}, {"FaceAcc2", 2}, {"BackAcc1", 2}, {"BackAcc2", 1}, {"Background", 1}, {"Hair", 2},
         {"Face", 1}, {"Skin", 2}, {"Height", 1}, {"Group", 2}, {"Pose", 1}},
        {{"Trophy", 2}, {"Front", 1}, {"Body", 2}, {"BodyAcc1", 2}, {"BodyAcc2", 1}, {"HairAcc1", 1}, {"HairAcc2", 2},
         {"FaceAcc1", 2}, {"FaceAcc2", 1}, {"BackAcc1", 1}, {"BackAcc2", 2}, {"Background", 2}, {"Hair", 1},
         {"Face", 2}, {"Skin", 1}, {"Height", 2}, {"Group", 1}, {"Pose", 2}},
    };
    for (const Look& look : looks) {
        for (const auto& t : demoavatar::partTemplates()) {
            // value() throws if a template gives no path, so every template must expand for these
            // full looks.
            const std::string path = "/img/" + demoavatar::expandTemplate(std::string(t.path), look).value();
            const auto [status, body] = get(path);
            ASSERT_EQ(status, 200) << path;
            // Numbers below 20 are pictures, whose PNG signature holds "PNG" at bytes 1 to 3.
            // Number 1000 is the model, starting "moc". Any other number is read as a motion
            // index, and every motion it names is fetched too.
            if (t.number < 20) {
                EXPECT_EQ(body.substr(1, 3), "PNG") << path;
            } else if (t.number == 1000) {
                EXPECT_EQ(body.substr(0, 3), "moc") << path;
            } else {
                const nlohmann::json index = nlohmann::json::parse(body, nullptr, false);
                ASSERT_TRUE(index.is_object()) << path;
                // The index's folder, e.g. /img/mesh2d/mtn/0001, where its motion files are
                // requested.
                const std::string dir = path.substr(0, path.rfind('/'));
                for (const auto& [id, file] : index["motion"].items()) {
                    const auto [motionStatus, motion] = get(dir + "/" + file.get<std::string>());
                    EXPECT_EQ(motionStatus, 200) << id;
                    EXPECT_NE(motion.find("PARAM_"), std::string::npos) << id;
                }
            }
        }
    }
}

TEST_F(DemoAvatarServer, PathsOutsideTheTemplatesAndTheCatalogueAre404AndEveryRequestIsLogged) {
    const char* paths[] = {
        "/img/mesh2d/hair/front/3_f.png",          // no third hair
        "/img/mesh2d/hair/front/0_f.png",          // 0 is "none"
        "/img/mesh2d/face/1/2/1_1.png",            // two skins
        "/img/mesh2d/moc/0003_1_1.moc",            // no third pose
        "/img/mesh2d/moc/1_1_1.moc",               // pose not padded
        "/img/mesh2d/mtn/0001/missing.mtn",
        "/img/mesh2d/mtn/0001/%2e%2e/0001_motion.json",
        "/img/mesh2d/bg",
        "/img/mesh2d/",
        "/img/bg/1.png",
    };
    // Ten paths give 404, then one valid model gives 200. The log must hold eleven entries, the
    // first a 404 and the last the 200 with its path. "%2e%2e" is an encoded parent segment.
    for (const char* path : paths) EXPECT_EQ(get(path).first, 404) << path;
    EXPECT_EQ(get("/img/mesh2d/moc/0002_2_1.moc").first, 200);
    const std::vector<std::string> log = server_.requestLog();
    ASSERT_EQ(log.size(), std::size(paths) + 1);
    EXPECT_NE(log.front().find("\"status\":404"), std::string::npos) << log.front();
    EXPECT_NE(log.back().find("\"path\":\"/img/mesh2d/moc/0002_2_1.moc\""), std::string::npos) << log.back();
    EXPECT_NE(log.back().find("\"status\":200"), std::string::npos) << log.back();
}

}  // namespace
