#pragma once
// Looks for the avatar tests: a given look is the initial one (every part
// 0) with a few parts set.
#include <initializer_list>
#include <string>
#include <utility>

#include "avatar/Look.h"

namespace avatartest {

using Edits = std::initializer_list<std::pair<const char*, int>>;

inline avatar::Look lookWith(Edits edits, avatar::Look look = avatar::initialLook()) {
    for (const auto& [key, value] : edits) look[key] = value;
    return look;
}

// Every part present, each with its own number.
inline avatar::Look fullLook() {
    return lookWith({{"Trophy", 1},    {"Front", 2},     {"Body", 3},       {"BodyAcc1", 4}, {"BodyAcc2", 5},
                     {"HairAcc1", 6},  {"HairAcc2", 7},  {"FaceAcc1", 8},   {"FaceAcc2", 9}, {"BackAcc1", 10},
                     {"BackAcc2", 11}, {"Background", 12}, {"Hair", 13},    {"Face", 14},    {"Skin", 2},
                     {"Height", 2},    {"Group", 3},     {"Pose", 12}});
}

}  // namespace avatartest
