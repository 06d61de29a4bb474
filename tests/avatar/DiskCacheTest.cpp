/*
 * Checks how request URLs become flat cache file names and where the cache directory lies. Each
 * parameterised case pairs a URL with its expected name, or nullopt, and says whether the
 * rejection must be logged. A second test runs every request of a full look through cacheFileName
 * to show no two parts share a name. A third installs a headless home and compares cacheDirectory
 * with a path below it.
 */
#include "avatar/DiskCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "avatar/PartRequests.h"
#include "platform/Log.h"
#include "tests/avatar/HeadlessHome.h"
#include "tests/avatar/LookFixtures.h"

namespace {

// Built once at static initialisation; the name cases append paths below it.
const std::string kBase = avatar::applicationBase("127.0.0.1:8080");

// logged marks cases that must write a log line. Its false default means the case must log
// nothing.
struct NameCase {
    const char* name;
    std::string url;
    std::optional<std::string> cacheName;
    bool logged = false;
};

class CacheName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CacheName, IsThePathBelowImgMesh2dFlattened) {
    const NameCase& c = GetParam();
    platform::LogCapture log;
    // For example, kBase + "/img/mesh2d/hair/front/5_f.png" becomes "hair_front_5_f.png": the path
    // below img/mesh2d with its slashes turned to underscores.
    EXPECT_EQ(avatar::cacheFileName(c.url, kBase), c.cacheName);
    // The log must be empty exactly when the case is not expected to log.
    EXPECT_EQ(log.text().empty(), !c.logged) << log.text();
}

const NameCase kNameCases[] = {
    {"PartFile", kBase + "/img/mesh2d/hair/front/5_f.png", "hair_front_5_f.png"},
    {"MotionFileBesideTheIndex", kBase + "/img/mesh2d/mtn/0012/idle_01.mtn", "mtn_0012_idle_01.mtn"},
    {"WithoutImgIsNoPartUrl", kBase + "/mesh2d/hair/front/5_f.png", std::nullopt},
    {"OtherHost", "http://192.0.2.1/img/mesh2d/hair/front/5_f.png", std::nullopt},
    {"HostThatOnlyStartsLikeOurs", "http://127.0.0.1:80801/img/mesh2d/a.png", std::nullopt},
    {"FolderNamedLikeMesh2d", kBase + "/img/mesh2dx/a.png", std::nullopt},
    {"PrefixAlone", kBase + "/img/mesh2d/", std::nullopt, true},
    {"ParentSegments", kBase + "/img/mesh2d/../../Documents/mesh2d/state.txt", std::nullopt, true},
    {"EndsInParent", kBase + "/img/mesh2d/mtn/..", std::nullopt, true},
    {"LongerThanAFileName", kBase + "/img/mesh2d/" + std::string(256, 'a'), std::nullopt, true},
};

// Each case's name becomes its test suffix, so names must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Avatar, CacheName, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two parts with one cache name would serve one part's picture for the other.
TEST(AvatarCacheNames, EveryRequestedPartHasItsOwnName) {
    std::set<std::string> names;
    // Changing from an empty look to fullLook requests every part. A false insert().second means a
    // name repeated.
    for (const avatar::PartRequest& r : avatar::changeParts({}, avatartest::fullLook(), kBase).requests) {
        const std::optional<std::string> name = avatar::cacheFileName(r.url, kBase);
        ASSERT_TRUE(name) << r.url;
        EXPECT_TRUE(names.insert(*name).second) << *name;
    }
}

TEST(AvatarCacheNames, DirectoryLiesInTheAppCaches) {
    avatartest::HeadlessHome home;
    ASSERT_FALSE(home.path().empty());
    EXPECT_EQ(avatar::cacheDirectory(), home.path() + "/Library/Caches/mesh2d/resource");
}

}  // namespace
