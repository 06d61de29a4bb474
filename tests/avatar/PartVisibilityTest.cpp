/*
 * Checks avatar::partOpacities case by case. Each case builds a look and a set of movement flags
 * from fixture edits. It then requires eighteen entries, each either fully shown or fully hidden,
 * and compares the names of the shown parts against the expected set exactly.
 */
#include "avatar/PartVisibility.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/avatar/LookFixtures.h"

namespace {

using avatartest::Edits;
using avatartest::lookWith;

struct VisibilityCase {
    const char* name;
    Edits look;
    Edits flags;
    std::set<std::string> shown;  // every other part is hidden
};

class Visibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(Visibility, ShowsExactlyTheseParts) {
    const VisibilityCase& c = GetParam();
    const std::vector<avatar::PartOpacity> got =
        avatar::partOpacities(lookWith(c.look), lookWith(c.flags, avatar::initialMoveFlags()));
    ASSERT_EQ(got.size(), 18u);  // trophy, front, and both parts of eight accessories
    std::set<std::string> shown;
    for (const avatar::PartOpacity& part : got) {
        EXPECT_TRUE(part.opacity == 0.0f || part.opacity == 1.0f) << part.modelPart;
        // Collecting names into a set makes the order of parts irrelevant, so only which parts are
        // shown decides the comparison.
        if (part.opacity == 1.0f) shown.insert(std::string(part.modelPart));
    }
    EXPECT_EQ(shown, c.shown);
}

// In EachAccessoryFollowsItsOwnFlag, BodyAcc2 is worn and flagged, so its moving part shows.
// BackAcc1 and HairAcc2 are worn but only their siblings are flagged, so they show their _OFF
// parts. NothingWorn and BustFlagShowsNoPart expect an empty set.
const VisibilityCase kVisibilityCases[] = {
    {"NothingWorn", {}, {{"HairAcc1", 1}}, {}},
    {"TrophyAndFrontWhenPresent", {{"Trophy", 3}, {"Front", 1}}, {}, {"PARTS_TROPHY", "PARTS_FRONT_ACC"}},
    {"StillAccessoryShowsItsOffPart", {{"HairAcc1", 2}}, {}, {"PARTS_HAIR_ACC1_OFF"}},
    {"MovingAccessoryShowsItsMovingPart", {{"HairAcc1", 2}}, {{"HairAcc1", 1}}, {"PARTS_HAIR_ACC1"}},
    {"AnyNonZeroFlagMoves", {{"FaceAcc2", 2}}, {{"FaceAcc2", -1}}, {"PARTS_FACE_ACC2"}},
    // The flags run in another order than the look's keys.
    {"EachAccessoryFollowsItsOwnFlag",
     {{"BodyAcc2", 4}, {"BackAcc1", 5}, {"HairAcc2", 6}},
     {{"BodyAcc2", 1}, {"BackAcc2", 1}, {"HairAcc1", 1}},
     {"PARTS_BODY_ACC2", "PARTS_BACK_ACC1_OFF", "PARTS_HAIR_ACC2_OFF"}},
    {"BustFlagShowsNoPart", {{"Body", 3}}, {{"BodyBust", 1}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Avatar, Visibility, ::testing::ValuesIn(kVisibilityCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
