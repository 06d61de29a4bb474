/*
 * Reads leading decimal integers from page text, refusing overflow and numbers outside the part
 * range.
 */
#include "avatar/PartNumbers.h"

#include "foundation/Strings.h"

namespace avatar {

std::optional<int> readLeadingInt(std::string_view text) {
    bool overflowed = false;
    const int value = RK::readLeadingDecimal(text, &overflowed);
    // Overflow gives null rather than a saturated value.
    if (overflowed) return std::nullopt;
    return value;
}

std::optional<int> readPartNumber(std::string_view text) {
    const std::optional<int> value = readLeadingInt(text);
    // "-3" and "1000000000" are refused; "" reads as 0.
    if (!value || *value < 0 || *value > kMaxPartNumber) return std::nullopt;
    return value;
}

}  // namespace avatar
