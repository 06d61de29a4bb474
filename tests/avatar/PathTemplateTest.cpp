/*
 * Checks avatar::expandTemplate against a look for every outcome: Path, Absent and Refused. The
 * produced path must be empty unless the outcome is Path. A log line containing "refused" must
 * appear exactly when the outcome is Refused. The cases cover empty placeholders, zero padding,
 * repeated keys, unclosed brackets, missing keys, bad formats, out-of-range numbers and unsafe
 * paths.
 */
#include "avatar/PathTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "tests/avatar/LookFixtures.h"

namespace {

using avatar::Expansion;
using avatartest::Edits;
using avatartest::lookWith;

struct TemplateCase {
    const char* name;
    const char* pathTemplate;
    Edits look;
    Expansion outcome;
    const char* path;  // for Path
};

class Template : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(Template, Expands) {
    const TemplateCase& c = GetParam();
    // The capture starts before the expansion, so any line logged during it is seen by the check
    // below.
    platform::LogCapture log;
    const avatar::ExpandedPath got = avatar::expandTemplate(c.pathTemplate, lookWith(c.look));
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.path, c.outcome == Expansion::Path ? c.path : "");
    // Only a refusal is worth a line: an absent part is the normal case.
    EXPECT_EQ(log.contains("refused"), c.outcome == Expansion::Refused) << log.text();
}

// %04d on 123456 gives all six digits because the width is only a minimum. In
// ParentSegmentMadeByAnEmptyPlaceholder the two empty placeholders drop out and leave ".." between
// slashes. Refusing that case means the segment check must run on the expanded path, not on the
// template.
const TemplateCase kTemplateCases[] = {
    {"EmptyPlaceholderStandsForNothing", "mtn/[][Pose:%04d]/[Pose:%04d][]_motion.json", {{"Pose", 7}},
     Expansion::Path, "mtn/0007/0007_motion.json"},
    {"PaddingNeverCutsDigits", "moc/[Pose:%04d]_[Group:%d].moc", {{"Pose", 123456}, {"Group", 3}}, Expansion::Path,
     "moc/123456_3.moc"},
    {"OneKeyMayStandTwice", "face/[Skin:%d]/[Face:%d]_[Skin:%d].png", {{"Skin", 2}, {"Face", 30}}, Expansion::Path,
     "face/2/30_2.png"},
    {"UnclosedBracketIsText", "hair/[Hair:%d", {{"Hair", 5}}, Expansion::Path, "hair/[Hair:%d"},
    {"NoneAnywhereMakesThePartAbsent", "face/[Group:%d]/[Face:%d].png", {{"Face", 30}}, Expansion::Absent, ""},
    {"UnknownKeyIsNone", "x/[Colour:%d].png", {{"Hair", 5}}, Expansion::Absent, ""},
    {"PlaceholderWithoutFormat", "hair/[Hair].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"TextFormat", "hair/[Hair:%s].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"SpacePaddedFormat", "hair/[Hair:%4d].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"NegativeNumber", "hair/[Hair:%d].png", {{"Hair", -5}}, Expansion::Refused, ""},
    {"NumberPastTheLargestPart", "hair/[Hair:%d].png", {{"Hair", 1000000000}}, Expansion::Refused, ""},
    {"ParentSegment", "mesh2d/../[Hair:%d].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"ParentSegmentMadeByAnEmptyPlaceholder", "mesh2d/.[].[]/[Hair:%d].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"AbsolutePath", "/etc/[Hair:%d]", {{"Hair", 5}}, Expansion::Refused, ""},
    {"EmptySegment", "hair//[Hair:%d].png", {{"Hair", 5}}, Expansion::Refused, ""},
    {"Backslash", "hair\\..\\[Hair:%d].png", {{"Hair", 5}}, Expansion::Refused, ""},
};

INSTANTIATE_TEST_SUITE_P(Avatar, Template, ::testing::ValuesIn(kTemplateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
