/*
 * Checks avatar::changeParts, which, given the paths already requested and a new look, returns
 * requests only for paths not yet in that set and the updated set. Each case feeds its looks
 * through in turn, passing each change's requested set to the next, then compares the last
 * change's (number, path) pairs. Every URL must be the base plus "/img/" plus the path. A refused
 * part number logs "refused" and is skipped, while the rest of the look is still requested.
 */
#include "avatar/PartRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "avatar/PartTables.h"
#include "platform/Log.h"
#include "tests/avatar/LookFixtures.h"

namespace {

using avatartest::Edits;
using avatartest::fullLook;
using avatartest::lookWith;

const std::string kBase = avatar::applicationBase("127.0.0.1:8080");

// The looks a view goes through, one change after another, and what the last
// change requests (number and path, in order).
struct ChangeCase {
    const char* name;
    std::vector<avatar::Look> looks;
    std::vector<std::pair<int, std::string>> requested;
    // Defaults to false, so only refusing cases name it.
    bool logged = false;
};

class PartRequests : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PartRequests, LastChangeRequestsOnlyNewPaths) {
    const ChangeCase& c = GetParam();
    platform::LogCapture log;
    avatar::PartChange change;
    // The default-constructed change starts with no requested paths, so the first look requests
    // everything it has.
    for (const avatar::Look& look : c.looks) change = avatar::changeParts(change.requested, look, kBase);
    std::vector<std::pair<int, std::string>> got;
    for (const avatar::PartRequest& r : change.requests) {
        got.emplace_back(r.number, r.path);
        // Every URL is the base plus "/img/" plus the path.
        EXPECT_EQ(r.url, kBase + "/img/" + r.path);
    }
    EXPECT_EQ(got, c.requested);
    EXPECT_EQ(log.contains("refused"), c.logged) << log.text();
}

// Worked examples: Hair 6 fills slot 6 with front 6_f.png and slot 11 with back 6_b.png. The face
// path is group/skin/face_skin, e.g. 1/2/30_2.png. Back layers take the second accessory first, so
// slot 12 is HairAcc2's back and slot 13 is HairAcc1's. Hair 5, none, then 5 again requests
// nothing, since the path is still in the requested set. Hair 5, 6, then 5 does refetch.
const ChangeCase kChangeCases[] = {
    {"HairFrontAndBack",
     {lookWith({{"Hair", 5}}), lookWith({{"Hair", 6}})},
     {{6, "mesh2d/hair/front/6_f.png"}, {11, "mesh2d/hair/back/6_b.png"}}},
    {"SameLookTwice", {fullLook(), fullLook()}, {}},
    {"FaceOfGroupAndSkin", {lookWith({{"Group", 1}, {"Skin", 2}, {"Face", 30}})}, {{9, "mesh2d/face/1/2/30_2.png"}}},
    {"PoseAloneGivesTheMotionIndex", {lookWith({{"Pose", 7}})}, {{3000, "mesh2d/mtn/0007/0007_motion.json"}}},
    {"ModelOfPoseGroupAndHeight",
     {lookWith({{"Pose", 12}, {"Group", 3}, {"Height", 2}})},
     {{1000, "mesh2d/moc/0012_3_2.moc"}, {3000, "mesh2d/mtn/0012/0012_motion.json"}}},
    {"SkinRedoesFaceAndBody",
     {fullLook(), lookWith({{"Skin", 3}}, fullLook())},
     {{9, "mesh2d/face/3/3/14_3.png"}, {10, "mesh2d/body/front/3/3_3_f.png"}}},
    {"SecondAccessoriesBackLayersFirst",
     {lookWith({{"HairAcc1", 4}, {"HairAcc2", 5}, {"BodyAcc1", 6}, {"BodyAcc2", 7}})},
     {{2, "mesh2d/body_acc/front/6_f.png"},
      {3, "mesh2d/body_acc/front/7_f.png"},
      {4, "mesh2d/hair_acc/front/4_f.png"},
      {5, "mesh2d/hair_acc/front/5_f.png"},
      {12, "mesh2d/hair_acc/back/5_b.png"},
      {13, "mesh2d/hair_acc/back/4_b.png"},
      {17, "mesh2d/body_acc/back/7_b.png"},
      {18, "mesh2d/body_acc/back/6_b.png"}}},
    {"PartRemovedIsNotRequested", {lookWith({{"Hair", 5}}), lookWith({})}, {}},
    // The layer kept its texture while the part was none.
    {"PartBackAfterNoneIsNotRefetched", {lookWith({{"Hair", 5}}), lookWith({}), lookWith({{"Hair", 5}})}, {}},
    {"PartBackAfterAnotherIsRefetched",
     {lookWith({{"Hair", 5}}), lookWith({{"Hair", 6}}), lookWith({{"Hair", 5}})},
     {{6, "mesh2d/hair/front/5_f.png"}, {11, "mesh2d/hair/back/5_b.png"}}},
    {"NegativePartIsSkipped", {lookWith({{"Hair", -5}, {"Trophy", 2}})}, {{0, "mesh2d/trophy/2.png"}}, true},
    {"HugePartIsSkipped", {lookWith({{"Hair", 5}}), lookWith({{"Hair", 2000000000}})}, {}, true},
};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Avatar, PartRequests, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A load that timed out forgets what it requested; the next change then asks
// for every present part again, in template order.
TEST(AvatarPartRequestsAfterTimeout, EveryPresentPartAgainInTemplateOrder) {
    // Against an empty set a full look requests every template, one each, in template order.
    const avatar::PartChange first = avatar::changeParts({}, fullLook(), kBase);
    std::vector<int> numbers;
    for (const avatar::PartRequest& r : first.requests) numbers.push_back(r.number);
    std::vector<int> everyTemplate;
    for (const avatar::PartTemplate& entry : avatar::partTemplates()) everyTemplate.push_back(entry.number);
    EXPECT_EQ(numbers, everyTemplate);
    EXPECT_EQ(first.requested.size(), everyTemplate.size());

    // The same look against its own requested set asks for nothing.
    EXPECT_TRUE(avatar::changeParts(first.requested, fullLook(), kBase).requests.empty());
    // An empty set, as after a timeout, gives the identical requests again.
    EXPECT_EQ(avatar::changeParts({}, fullLook(), kBase).requests, first.requests);
}

}  // namespace
