/*
 * Turns a page's query into the avatar's look and movement flags. Values arrive from three places
 * in a fixed order: the positional "avatar_data" list, then the named part keys, then the
 * positional "setting" list. Each value is checked alone: a bad one is logged with the value it
 * keeps and skipped, and the rest still applies. The initial maps hold every key at 0, and valueOf
 * reads a missing key as 0.
 */
#include "avatar/Look.h"

#include <optional>

#include "avatar/PartNumbers.h"
#include "avatar/PartTables.h"
#include "foundation/Strings.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// The log reports the value the key keeps, read through valueOf.
void setPart(Look& look, std::string_view part, const std::string& text, const char* source) {
    const std::optional<int> number = readPartNumber(text);
    if (!number) {
        platform::log("avatar: %s gives %.*s the value \"%.40s\", which is no part number; kept %d",
                      source, static_cast<int>(part.size()), part.data(), text.c_str(), valueOf(look, part));
        return;
    }
    look[std::string(part)] = *number;
}

void applyAvatarData(const Query& query, Look& look) {
    const auto it = query.find("avatar_data");
    if (it == query.end()) return;
    // Items are matched to avatarDataKeys by position. Items past the last key are ignored.
    const std::vector<std::string> items = RK::split(it->second, ",");
    const std::vector<std::string_view>& keys = avatarDataKeys();
    for (std::size_t i = 0; i < keys.size() && i < items.size(); ++i) setPart(look, keys[i], items[i], "avatar_data");
}

void applyPartKeys(const Query& query, Look& look) {
    for (const PartKey& key : avatarKeys()) {
        const auto it = query.find(std::string(key.query));
        // The log names the query key that supplied the value.
        if (it != query.end()) setPart(look, key.part, it->second, it->first.c_str());
    }
}

void applySetting(const Query& query, MoveFlags& flags) {
    const auto it = query.find("setting");
    // An empty "setting" value changes no flag.
    if (it == query.end() || it->second.empty()) return;
    const std::vector<std::string> items = RK::split(it->second, ",");
    const std::vector<std::string_view>& keys = moveFlagKeys();
    for (std::size_t i = 0; i < keys.size() && i < items.size(); ++i) {
        // Flags take any leading integer, without the part-number range check.
        const std::optional<int> flag = readLeadingInt(items[i]);
        if (!flag) {
            platform::log("avatar: setting gives %.*s the value \"%.40s\", which is no number; kept %d",
                          static_cast<int>(keys[i].size()), keys[i].data(), items[i].c_str(),
                          valueOf(flags, keys[i]));
            continue;
        }
        flags[std::string(keys[i])] = *flag;
    }
}

}  // namespace

Look initialLook() {
    Look look;
    // emplace gives every part key an entry at 0, so the look always holds all of them.
    for (const PartKey& key : avatarKeys()) look.emplace(key.part, 0);
    return look;
}

MoveFlags initialMoveFlags() {
    MoveFlags flags;
    for (std::string_view key : moveFlagKeys()) flags.emplace(key, 0);
    return flags;
}

int valueOf(const std::map<std::string, int, std::less<>>& map, std::string_view key) {
    // The transparent std::less<> lets the lookup take a string_view without building a
    // std::string.
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

void applyLookQuery(const Query& query, Look& look, MoveFlags& flags) {
    applyAvatarData(query, look);
    applyPartKeys(query, look);
    applySetting(query, flags);
}

}  // namespace avatar
