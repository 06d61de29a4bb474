/*
 * Tests the avatar state file. readStateFile turns "1" into 1 and anything else into 0. It logs
 * only for content that is neither "0", "1" nor empty, and returns 0 for a missing file or an
 * empty path. writeStateFile stores a single character through a temporary file beside the target,
 * and returns false while keeping the old content when that fails. stateFilePath points into the
 * home's Documents folder and is empty without a platform backend.
 */
#include "avatar/StateFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "tests/avatar/HeadlessHome.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the read.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator keeps every byte, newlines included; a file that cannot be opened yields
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ReadCase {
    const char* name;
    std::string bytes;
    int state;
    // Whether the read must write to the log: true only for rejected content, never for "0", "1",
    // "1\n" or an empty file.
    bool logged;
};

class StateFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StateFileRead, GivesOnOrOff) {
    const ReadCase& c = GetParam();
    testsupport::TempDir dir;
    put(dir.file("state.txt"), c.bytes);
    platform::LogCapture log;
    EXPECT_EQ(avatar::readStateFile(dir.file("state.txt")), c.state);
    EXPECT_EQ(log.text().empty(), !c.logged) << log.text();
}

const ReadCase kReadCases[] = {
    {"On", "1", 1, false},
    {"Off", "0", 0, false},
    {"OnWithANewline", "1\n", 1, false},
    {"Empty", "", 0, false},
    {"OtherNumber", "7", 0, true},
    {"Negative", "-1", 0, true},
    {"Overflowing", "99999999999", 0, true},
    {"FarTooLong", std::string(100, '1'), 0, true},
};

INSTANTIATE_TEST_SUITE_P(Avatar, StateFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AvatarStateFile, MissingFileIsOff) {
    testsupport::TempDir dir;
    EXPECT_EQ(avatar::readStateFile(dir.file("state.txt")), 0);
    EXPECT_EQ(avatar::readStateFile(""), 0);
}

TEST(AvatarStateFile, WritesOneCharacterAndLeavesNothingBeside) {
    testsupport::TempDir dir;
    const std::string path = dir.file("state.txt");
    for (bool enabled : {true, false, true}) {
        ASSERT_TRUE(avatar::writeStateFile(path, enabled));
        EXPECT_EQ(contents(path), enabled ? "1" : "0");
        EXPECT_EQ(avatar::readStateFile(path), enabled ? 1 : 0);
    }
    // After three writes the directory must hold exactly one entry, so no write may leave its
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The write goes through a temporary file; when that or the replacement
// fails, the previous state stays and nothing is left behind.
TEST(AvatarStateFile, FailedWriteKeepsThePreviousState) {
    testsupport::TempDir dir;
    const std::string path = dir.file("state.txt");
    ASSERT_TRUE(avatar::writeStateFile(path, true));
    // A non-empty directory sits where the temporary file would go, so the second write fails
    // before touching state.txt.
    fs::create_directories(path + ".tmp/blocked");  // the temporary file cannot be made
    platform::LogCapture log;
    EXPECT_FALSE(avatar::writeStateFile(path, false));
    EXPECT_TRUE(log.contains("state file")) << log.text();
    EXPECT_EQ(contents(path), "1");

    const std::string folder = dir.file("folder");
    fs::create_directories(folder + "/inside");  // the rename cannot replace it
    EXPECT_FALSE(avatar::writeStateFile(folder, true));
    EXPECT_TRUE(fs::is_directory(folder + "/inside"));
    // The rename onto a non-empty directory fails, and the temporary file made for it must be
    // removed too.
    EXPECT_FALSE(fs::exists(folder + ".tmp"));
    EXPECT_FALSE(avatar::writeStateFile("", true));
}

TEST(AvatarStateFile, LivesInTheDocumentsWhichItsPathMakes) {
    {
        // Inside this scope HeadlessHome supplies the home directory that stateFilePath is built
        // from, and the mesh2d folder must exist once the path has been asked for.
        avatartest::HeadlessHome home;
        ASSERT_FALSE(home.path().empty());
        const std::string path = avatar::stateFilePath();
        EXPECT_EQ(path, home.path() + "/Documents/mesh2d/state.txt");
        EXPECT_TRUE(fs::is_directory(home.path() + "/Documents/mesh2d"));
        ASSERT_TRUE(avatar::writeStateFile(path, true));
        EXPECT_EQ(avatar::readStateFile(avatar::stateFilePath()), 1);
    }
    platform::LogCapture quiet;  // the missing backend is logged
    // setBackend returns the backend it replaces, so it can be restored. Without the restore,
    // later tests would run with no backend.
    platform::Backend* previous = platform::setBackend(nullptr);
    EXPECT_EQ(avatar::stateFilePath(), "");
    platform::setBackend(previous);
}

}  // namespace
