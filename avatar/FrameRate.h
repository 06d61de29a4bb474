#pragma once
// How often the avatar is drawn. Older phones and iPods cannot keep 30
// frames a second with the model, so their hardware names pick a lower rate.
#include <optional>
#include <string_view>

namespace avatar {

inline constexpr int kDefaultFrameRate = 30;

// The rate for a hardware machine name ("iPad2,5" -> 20, "iPhone10,3" -> 30).
// Keys are matched anywhere in the name without regard to case; when several
// match, the last one in the table wins.
int frameRateForMachine(std::string_view machine);

// A page's "fps" value: the leading integer when it is a usable rate
// (1 ... 1000 frames a second), else null (zero, negative, no digits, overflow),
// so that no timer interval is ever made from it.
std::optional<int> readFrameRate(std::string_view text);

}  // namespace avatar
