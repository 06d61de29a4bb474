/*
 * Runs each query case through avatar::applyLookQuery and checks that it changes exactly the parts
 * and flags the case lists. Every case starts from a look with every part at 50 and flags all at
 * 7, so an untouched key stays distinguishable from one set to 0. The expected result is that same
 * start with only the case's edits applied. The log is captured around the call: a case that names
 * a text must find it there, and any other case must leave the log empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/Look.h"
#include "avatar/PartTables.h"
#include "platform/Log.h"
#include "tests/avatar/LookFixtures.h"

namespace {

using avatartest::Edits;
using avatartest::lookWith;

// Before each query every part is 50 and every flag 7, so a key that the
// query must leave alone is told apart from one it set to 0.
avatar::Look startLook() {
    // Every key from avatarKeys gets a value, so comparing whole looks checks every part at once,
    // not just the edited ones.
    avatar::Look look;
    for (const avatar::PartKey& key : avatar::avatarKeys()) look[std::string(key.part)] = 50;
    return look;
}

// Flags get 7 rather than 50, so the flags and parts can't be confused with each other.
avatar::MoveFlags startFlags() {
    avatar::MoveFlags flags;
    for (std::string_view key : avatar::moveFlagKeys()) flags[std::string(key)] = 7;
    return flags;
}

struct QueryCase {
    const char* name;
    // Query keys and raw string values, exactly as they would arrive.
    avatar::Query query;
    Edits look;             // what changes in the look
    Edits flags;            // what changes in the flags
    // The logged text is only searched for, so a part name such as "Hair" is enough.
    const char* logged;     // a text the log must hold, or null for a silent query
};

class LookQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(LookQuery, ChangesExactlyWhatTheQueryNames) {
    const QueryCase& c = GetParam();
    // Capture starts before the query, so everything logged during it is caught; on failure the
    // whole log is printed.
    platform::LogCapture log;
    avatar::Look look = startLook();
    avatar::MoveFlags flags = startFlags();
    avatar::applyLookQuery(c.query, look, flags);
    // The expected look is a fresh start with the case's edits, e.g. "3,0" expects Trophy 3, Front
    // 0 and every other part still 50.
    EXPECT_EQ(look, lookWith(c.look, startLook()));
    EXPECT_EQ(flags, lookWith(c.flags, startFlags()));
    // A case with no text also requires a completely empty log.
    if (c.logged) EXPECT_TRUE(log.contains(c.logged)) << log.text();
    else EXPECT_EQ(log.text(), "");
}

// Worked examples: "12abc" gives 12, " +4" gives 4, and "" gives 0. "-5", ten digits and overflow
// leave the part at 50 and log its name, while other keys are still applied. A part key beats
// avatar_data whatever their order, and list items past the fourteenth are dropped. "setting"
// fills flags in the order HairAcc1 through BodyBust. "Hair", capitalised, is not a query key.
const QueryCase kQueryCases[] = {
    {"FullListFillsFourteenPartsByPosition",
     {{"avatar_data", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"}},
     {{"Trophy", 1}, {"Front", 2}, {"Body", 3}, {"BodyAcc1", 4}, {"BodyAcc2", 5}, {"HairAcc1", 6}, {"HairAcc2", 7},
      {"FaceAcc1", 8}, {"FaceAcc2", 9}, {"BackAcc1", 10}, {"BackAcc2", 11}, {"Background", 12}, {"Hair", 13},
      {"Face", 14}},
     {}, nullptr},
    {"ShortListLeavesTheRestUnchanged", {{"avatar_data", "3,0"}}, {{"Trophy", 3}, {"Front", 0}}, {}, nullptr},
    {"ItemsPastTheFourteenthAreIgnored",
     {{"avatar_data", "0,0,0,0,0,0,0,0,0,0,0,0,0,9,77,78"}},
     {{"Trophy", 0}, {"Front", 0}, {"Body", 0}, {"BodyAcc1", 0}, {"BodyAcc2", 0}, {"HairAcc1", 0}, {"HairAcc2", 0},
      {"FaceAcc1", 0}, {"FaceAcc2", 0}, {"BackAcc1", 0}, {"BackAcc2", 0}, {"Background", 0}, {"Hair", 0},
      {"Face", 9}},
     {}, nullptr},
    {"PartKeysWinOverTheList", {{"avatar_data", "1,2,3"}, {"body", "9"}}, {{"Trophy", 1}, {"Front", 2}, {"Body", 9}},
     {}, nullptr},
    {"OwnKeysSetTheUnlistedParts",
     {{"skin", "2"}, {"height", "3"}, {"group", "4"}, {"pose", "0012"}, {"bg", "6"}, {"hair_acc2", "8"}},
     {{"Skin", 2}, {"Height", 3}, {"Group", 4}, {"Pose", 12}, {"Background", 6}, {"HairAcc2", 8}}, {}, nullptr},
    {"NumbersAreLeadingDigitsAndEmptyIsNone", {{"hair", "12abc"}, {"face", ""}, {"trophy", " +4"}},
     {{"Hair", 12}, {"Face", 0}, {"Trophy", 4}}, {}, nullptr},
    {"LargestPartNumberIsTaken", {{"hair", "999999999"}}, {{"Hair", 999999999}}, {}, nullptr},
    {"NegativePartIsRefused", {{"hair", "-5"}, {"face", "3"}}, {{"Face", 3}}, {}, "Hair"},
    {"TenDigitPartIsRefused", {{"face", "1000000000"}}, {}, {}, "Face"},
    {"OverflowingPartIsRefused", {{"pose", "99999999999999999999"}}, {}, {}, "Pose"},
    {"RefusedListItemLeavesOnlyItsPart", {{"avatar_data", "1,-2,3"}}, {{"Trophy", 1}, {"Body", 3}}, {}, "Front"},
    {"FullSettingSetsEveryFlag",
     {{"setting", "1,0,1,0,1,0,1,0,1"}},
     {},
     {{"HairAcc1", 1}, {"HairAcc2", 0}, {"FaceAcc1", 1}, {"FaceAcc2", 0}, {"BackAcc1", 1}, {"BackAcc2", 0},
      {"BodyAcc1", 1}, {"BodyAcc2", 0}, {"BodyBust", 1}},
     nullptr},
    {"ShortSettingLeavesTheRestUnchanged", {{"setting", "1,0"}}, {}, {{"HairAcc1", 1}, {"HairAcc2", 0}}, nullptr},
    {"EmptySettingChangesNothing", {{"setting", ""}}, {}, {}, nullptr},
    {"OverflowingFlagIsRefused", {{"setting", "99999999999,1"}}, {}, {{"HairAcc2", 1}}, "HairAcc1"},
    {"OtherKeysAreNoPartOfTheLook", {{"state", "1"}, {"fps", "30"}, {"Hair", "4"}}, {}, {}, nullptr},
};

// Each case's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Avatar, LookQuery, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
