/*
 * Checks the static tables in PartTables against one another. Each part key must appear, as
 * "[Part:", in the paths of exactly the templates listed here. Query keys must be distinct. The
 * avatar_data list, the move flags and the visibility entries may name only parts. Template
 * numbers must run through the texture slots, then the model, then the motion index. The
 * expectations are written out by hand, so an entry changed in one table but not the other fails.
 */
#include "avatar/PartTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// The set of part names from avatarKeys, used to check that other lists name only known parts.
std::set<std::string_view> partKeys() {
    std::set<std::string_view> keys;
    for (const avatar::PartKey& key : avatar::avatarKeys()) keys.insert(key.part);
    return keys;
}

// Which templates name each part. Written independently of the template
// list, so a part key mistyped or swapped between templates (the second
// accessories' back layers come first) shows up here.
TEST(AvatarTables, EveryPartFeedsExactlyItsTemplates) {
    // Slot numbers follow the second accessories' back layers first: HairAcc2 feeds 12, HairAcc1
    // feeds 13. The model 1000 uses Height, Group and Pose.
    const std::map<std::string_view, std::set<int>> usedBy = {
        {"Trophy", {0}},        {"Front", {1}},           {"Body", {10, 14}},       {"BodyAcc1", {2, 18}},
        {"BodyAcc2", {3, 17}},  {"HairAcc1", {4, 13}},    {"HairAcc2", {5, 12}},    {"FaceAcc1", {7}},
        {"FaceAcc2", {8}},      {"BackAcc1", {15}},       {"BackAcc2", {16}},       {"Background", {19}},
        {"Hair", {6, 11}},      {"Face", {9}},            {"Skin", {9, 10}},        {"Height", {1000}},
        {"Group", {9, 1000}},   {"Pose", {1000, 3000}},
    };
    // Equal sizes plus the lookups below mean no key is missing or extra.
    ASSERT_EQ(avatar::avatarKeys().size(), usedBy.size());
    for (const avatar::PartKey& key : avatar::avatarKeys()) {
        std::set<int> found;
        for (const avatar::PartTemplate& entry : avatar::partTemplates()) {
            // A template names a part when its path contains "[Part:".
            if (entry.path.find("[" + std::string(key.part) + ":") != std::string_view::npos) found.insert(entry.number);
        }
        EXPECT_EQ(found, usedBy.at(key.part)) << key.part;
    }
}

TEST(AvatarTables, ListsNameOnlyPartsAndQueryKeysAreDistinct) {
    const std::set<std::string_view> parts = partKeys();
    std::set<std::string_view> queries;
    // insert returns false in .second for a repeat, so any duplicate query key fails with its
    // name.
    for (const avatar::PartKey& key : avatar::avatarKeys()) EXPECT_TRUE(queries.insert(key.query).second) << key.query;

    // The list holds fourteen parts and none of Skin, Height, Group or Pose, which have their own
    // query keys.
    ASSERT_EQ(avatar::avatarDataKeys().size(), 14u);
    for (std::string_view key : avatar::avatarDataKeys()) EXPECT_TRUE(parts.count(key)) << key;
    for (std::string_view key : {"Skin", "Height", "Group", "Pose"}) {
        EXPECT_EQ(std::count(avatar::avatarDataKeys().begin(), avatar::avatarDataKeys().end(), key), 0) << key;
    }
    // Eight accessories, then the bust, which is no part.
    ASSERT_EQ(avatar::moveFlagKeys().size(), 9u);
    // BodyBust is the last of the nine flags and is not a part, so the loop below checks only the
    // first eight.
    EXPECT_EQ(avatar::moveFlagKeys().back(), "BodyBust");
    for (std::size_t i = 0; i + 1 < avatar::moveFlagKeys().size(); ++i) {
        EXPECT_TRUE(parts.count(avatar::moveFlagKeys()[i])) << avatar::moveFlagKeys()[i];
    }
    for (const avatar::PartVisibility& entry : avatar::partVisibilities()) {
        EXPECT_TRUE(parts.count(entry.part)) << entry.part;
        // When a visibility entry has a still name, it is the moving name plus "_OFF".
        if (!entry.still.empty()) {
            EXPECT_EQ(std::string(entry.moving) + "_OFF", entry.still);
        }
    }
}

TEST(AvatarTables, TemplatesRunSlotsThenModelThenMotionIndex) {
    std::vector<int> numbers;
    for (const avatar::PartTemplate& entry : avatar::partTemplates()) numbers.push_back(entry.number);
    std::vector<int> expected;
    // Slots are numbered 0 to kTextureSlots − 1, with no gaps, before the model and the index.
    for (int slot = 0; slot < avatar::kTextureSlots; ++slot) expected.push_back(slot);
    expected.push_back(avatar::kModelNumber);
    expected.push_back(avatar::kMotionIndexNumber);
    EXPECT_EQ(numbers, expected);
}

}  // namespace
