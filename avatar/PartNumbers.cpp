#include "avatar/PartNumbers.h"

#include <climits>

namespace avatar {

std::optional<int> readLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // INT_MIN has one more unit than INT_MAX; past that nothing fits.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> readPartNumber(std::string_view text) {
    const std::optional<int> value = readLeadingInt(text);
    if (!value || *value < 0 || *value > kMaxPartNumber) return std::nullopt;
    return value;
}

}  // namespace avatar
