#pragma once
// Numbers in a page's look: "hair=5", "avatar_data=0,3,12", "setting=1,0".
// Pages send them as text and the client reads the leading decimal integer,
// as everywhere in the bridge; here a value that would be bent into some
// other number (a negative part, digits that overflow) is refused instead.
#include <optional>
#include <string_view>

namespace avatar {

// Part numbers run 0 ... 999 999 999: every nine-digit number fits an int,
// while a longer one would saturate to a part the page never named.
inline constexpr int kMaxPartNumber = 999'999'999;

// Leading spaces, an optional sign, then digits; no digits at all is 0.
// Null when the digits do not fit an int.
std::optional<int> readLeadingInt(std::string_view text);

// readLeadingInt limited to 0 ... kMaxPartNumber; null outside.
std::optional<int> readPartNumber(std::string_view text);

}  // namespace avatar
