// The disk cache's files: expiry by a page's date, trimming to a size with
// the most recently used kept, use-time stamping on read, whole-file writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "avatar/CacheFiles.h"
#include "platform/Log.h"
#include "platform/headless/TemporaryHome.h"

namespace {

namespace fs = std::filesystem;
using avatar::CacheClock;
using namespace std::chrono_literals;

// Each test object builds its own TemporaryHome and uses its path as the cache directory. now_ is
// read once at construction, so every use time in a test is an offset from one moment.
class AvatarCacheFiles : public ::testing::Test {
protected:
    // A file of the size, last used at the moment.
    void put(const std::string& name, std::size_t size, CacheClock::time_point used) {
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // next line sets the time. Writing after stamping would move the modification time back to
        // the present.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << std::string(size, 'x');
        // The use time is stored as the file's modification time. CacheClock and the filesystem
        // clock need not share an epoch, so the offset from now is carried across rather than the
        // time point itself. For example, a file used 3h ago gets file-clock now minus 3h.
        fs::last_write_time(dir_ + "/" + name, fs::file_time_type::clock::now() + (used - CacheClock::now()));
    }
    // Returns bare file names as a sorted set, so comparisons do not depend on directory iteration
    // order.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }
    platform::headless::TemporaryHome home_;
    // dir_ is declared after home_, and members initialise in declaration order, so home_ exists
    // before its path is read.
    const std::string dir_ = home_.path();
    const CacheClock::time_point now_ = CacheClock::now();
};

TEST_F(AvatarCacheFiles, TrimmingKeepsTheMostRecentlyUsedFilesThatFitTheLimit) {
    // The first case expects kCacheLimitBytes to hold one 3 MB file but not two.
    const std::size_t mb3 = 3'000'000;
    const struct {
        std::size_t sizes[3];  // a (used first), b, c (used last)
        std::uint64_t limit;
        std::set<std::string> kept;
    } cases[] = {
        {{mb3, mb3, mb3}, avatar::kCacheLimitBytes, {"c"}},
        {{1'000, 2'000, 3'000}, 6'000, {"a", "b", "c"}},  // exactly the limit still fits
        {{1'000, 2'000, 3'000}, 5'999, {"b", "c"}},
        // Once one is over, every older one goes, even a small one that would fit.
        {{10, 5'000, 3'000}, 5'000, {"c"}},
        {{1, 1, 1}, 0, {}},
    };
    // Traced on the third case, newest first: c is 3000, b brings the total to 5000, and a would
    // make 6000 > 5999, so a goes and removed is 1.
    for (const auto& c : cases) {
        put("a", c.sizes[0], now_ - 3h);
        put("b", c.sizes[1], now_ - 2h);
        put("c", c.sizes[2], now_ - 1h);
        const avatar::CacheTrim trim = avatar::trimCache(dir_, c.limit);
        EXPECT_EQ(names(), c.kept) << c.limit;
        EXPECT_EQ(trim.removed, static_cast<int>(3 - c.kept.size()));
        // Clears whatever trimming left, so the next case starts from an empty directory.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    }
}

// Reading a stamps it as used now, so a (3h ago) becomes newer than b (2h ago). Trimming to a
// limit that holds one 3 MB file then keeps a, not b.
TEST_F(AvatarCacheFiles, ReadingAFileMarksItMostRecentlyUsed) {
    put("a", 3'000'000, now_ - 3h);
    put("b", 3'000'000, now_ - 2h);
    const std::optional<std::string> bytes = avatar::readCachedFile(dir_ + "/a");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3'000'000u);
    avatar::trimCache(dir_, avatar::kCacheLimitBytes);
    EXPECT_EQ(names(), std::set<std::string>{"a"});
    // A missing path and a directory both give nullopt rather than bytes.
    EXPECT_FALSE(avatar::readCachedFile(dir_ + "/missing"));
    EXPECT_FALSE(avatar::readCachedFile(dir_));  // a directory is no cached file
}

TEST_F(AvatarCacheFiles, ExpiryDeletesWhatWasLastUsedBeforeTheDate) {
    const struct {
        CacheClock::time_point before;
        std::set<std::string> kept;
    } cases[] = {
        {now_ + 1h, {}},  // later than every file: the cache empties
        {now_ - 90min, {"new"}},
        {now_ - 5h, {"old", "new"}},
    };
    // put rewrites and restamps both files on each pass. With before = now_ - 90min, old (used
    // now_ - 2h) is earlier and deleted, while new (now_ - 1h) stays, so the count is 1.
    for (const auto& c : cases) {
        put("old", 10, now_ - 2h);
        put("new", 10, now_ - 1h);
        EXPECT_EQ(avatar::expireCache(dir_, c.before), static_cast<int>(2 - c.kept.size()));
        EXPECT_EQ(names(), c.kept);
    }
    // A directory that does not exist expires nothing and reports 0.
    EXPECT_EQ(avatar::expireCache(dir_ + "/missing", now_), 0);
}

// The names check after the second write shows that no second or temporary file is left beside the
// target.
TEST_F(AvatarCacheFiles, WritesReplaceWholeFilesAndLeaveNothingElse) {
    ASSERT_TRUE(avatar::writeCachedFile(dir_, "hair_front_1_f.png", "first"));
    ASSERT_TRUE(avatar::writeCachedFile(dir_, "hair_front_1_f.png", "second"));
    EXPECT_EQ(avatar::readCachedFile(dir_ + "/hair_front_1_f.png").value_or(""), "second");
    EXPECT_EQ(names(), std::set<std::string>{"hair_front_1_f.png"});
    platform::LogCapture log;
    // The target folder does not exist, so the write fails with false and logs a line containing
    // "cannot write".
    EXPECT_FALSE(avatar::writeCachedFile(dir_ + "/missing", "x", "bytes"));
    EXPECT_TRUE(log.contains("cannot write")) << log.text();
}

// Fractions become milliseconds ("1700000000.5" gives ...500). A leading number is read and
// trailing text ignored ("12abc" gives 12,000 ms). Non-finite, empty and out-of-range text gives
// nullopt. "9000000000" is accepted while "99999999999" is refused.
TEST_F(AvatarCacheFiles, CacheDatesAreSecondsSince1970) {
    const struct {
        const char* text;
        std::optional<std::int64_t> millis;
    } cases[] = {
        {"1700000000", 1'700'000'000'000}, {"1700000000.5", 1'700'000'000'500}, {"12abc", 12'000},
        {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"1e300", std::nullopt}, {"99999999999", std::nullopt}, {"-9300000000", std::nullopt},
        {"9000000000", 9'000'000'000'000},
    };
    for (const auto& c : cases) {
        const auto date = avatar::readCacheDate(c.text);
        // Presence must match before the value is compared, so *c.millis below is only read when
        // both sides hold a value.
        ASSERT_EQ(date.has_value(), c.millis.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(date->time_since_epoch()).count(), *c.millis);
        }
    }
}

}  // namespace
