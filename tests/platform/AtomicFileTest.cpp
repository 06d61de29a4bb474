// The one atomic file replacement: what is left on disk after success,
// failure and abandonment.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Log.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every name in the directory, sorted, to show that no temporary file stayed.
std::string listing(const std::string& dir) {
    // A std::set orders the names, so the listing never depends on the order the directory is
    // iterated in; each name is followed by a space, so a directory holding only the target reads
    // "state.json ".
    std::set<std::string> sorted;
    for (const auto& entry : fs::directory_iterator(dir)) sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted) names += name + " ";
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    // Only the permission bits are compared; a failed stat gives 0, which matches none of the
    // modes the tests ask for, so a missing target fails the check.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // Every test starts from a target holding "old" with mode 0600, so a failed or abandoned
        // replacement can be shown to have left it unchanged.
        ASSERT_TRUE(platform::replaceFileAtomically(target(), "old", 0600));
    }
    std::string target() const { return dir.file("state.json"); }
    std::string contents() const { return platform::readWholeFile(target()).value_or("<none>"); }

    testsupport::TempDir dir;
};

TEST_F(AtomicFileTest, ReplacesWithTheModeAskedForAndLeavesNoTemporaryFile) {
    struct Case {
        const char* temp;  // empty: "<target>.tmp"
        mode_t mode;
        platform::FileSync sync;
    } cases[] = {
        {"", 0600, platform::FileSync::Durable},
        {"/state.json.tmp-XXXXXX", 0644, platform::FileSync::Durable},
        {"/.unpack-XXXXXX", 0644, platform::FileSync::CallerSyncs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temp);
        // An empty temp name means the fixed name "<target>.tmp"; any other entry is appended to
        // the directory path and used as the pattern.
        const std::string pattern = *c.temp ? dir.path() + c.temp : target() + ".tmp";
        platform::AtomicFileWriter writer(target(), pattern, c.mode);
        ASSERT_TRUE(writer.isOpen());
        ASSERT_TRUE(writer.write("new ", 4));
        // A write of zero bytes must still report success.
        ASSERT_TRUE(writer.write(c.temp, 0));
        ASSERT_TRUE(writer.commit(c.sync));
        EXPECT_EQ(contents(), "new ");
        EXPECT_EQ(modeOf(target()), c.mode);
        EXPECT_EQ(listing(dir.path()), "state.json ");
    }
}

TEST_F(AtomicFileTest, AbandonedOrFailedReplacementsLeaveTheTargetAsItWas) {
    {
        // The writer goes out of scope without commit, so what it wrote must be dropped along with
        // its temporary file.
        platform::AtomicFileWriter abandoned(target(), target() + ".tmp-XXXXXX", 0644);
        ASSERT_TRUE(abandoned.write("half", 4));
    }
    EXPECT_EQ(contents(), "old");
    EXPECT_EQ(listing(dir.path()), "state.json ");

    platform::LogCapture log;
    // A directory where the file should go: the rename fails.
    const std::string blocked = dir.file("blocked");
    // A directory at the target path makes the final rename fail, and the directory must survive
    // it.
    fs::create_directory(blocked);
    EXPECT_FALSE(platform::replaceFileAtomically(blocked, "x", 0644));
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_TRUE(log.contains("cannot replace " + blocked)) << log.text();
    // No directory for the temporary file: nothing is made at all.
    EXPECT_FALSE(platform::replaceFileAtomically(dir.file("missing/state.json"), "x", 0644));
    EXPECT_TRUE(log.contains("cannot create")) << log.text();
    // Neither failed replacement may leave a temporary file behind: only the blocking directory
    // and the original target remain.
    EXPECT_EQ(listing(dir.path()), "blocked state.json ");
    EXPECT_EQ(contents(), "old");
}

}  // namespace
