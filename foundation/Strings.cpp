/*
 * Byte-level string helpers: printf-style formatting into a std::string, affix tests, splitting,
 * in-place replacement, null-tolerant C-string checks, and a clamped leading-integer reader.
 * format hands its argument list to vformat, which sizes the output with one vsnprintf pass and
 * fills it with a second. startsWith and endsWith share one comparison helper. No state is kept
 * between calls.
 */
#include "foundation/Strings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace RK {

std::string vformat(const char* fmt, va_list args) {
    if (fmt == nullptr) return {};
    // Measuring consumes a va_list, so measure on a copy and keep the
    // original for the real pass. The result string is the only buffer:
    // output of any length never touches the stack.
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (n < 0) {
        platform::log("RK::format: cannot format \"%s\"", fmt);
        return {};
    }
    std::string out(static_cast<std::size_t>(n), '\0');
    // The size passed counts the terminator, which vsnprintf writes into the string's own trailing
    // null slot, so exactly n characters remain. When n is 0 the string is already complete and
    // the second pass is skipped.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

namespace {

// Only the compared slice of text is copied and lowered. Example: text "Photo.PNG", affix ".png",
// lowerText 1: the slice ".PNG" becomes ".png" and matches; with lowerText 0 it does not.
bool affixMatches(const std::string& text, const char* affix, int lowerText, bool atEnd) {
    const std::size_t n = safeLength(affix);
    if (n == 0 || n > text.size()) return false;
    std::string part = atEnd ? text.substr(text.size() - n) : text.substr(0, n);
    if (lowerText == 1) toLower(part);
    return std::memcmp(part.data(), affix, n) == 0;
}

}  // namespace

bool startsWith(const std::string& text, const char* prefix, int lowerText) {
    return affixMatches(text, prefix, lowerText, false);
}

bool endsWith(const std::string& text, const char* suffix, int lowerText) {
    return affixMatches(text, suffix, lowerText, true);
}

void toLower(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    pieces.reserve(10);
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    // Each search starts after the last delimiter, so split("a,,b", ",") gives "a", "", "b", and a
    // trailing delimiter adds an empty last piece.
    for (std::size_t p = text.find(delimiter); p != std::string::npos; p = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, p - start));
        start = p + delimiter.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> splitAny(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    pieces.reserve(10);
    if (text.empty() || delimiters.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t p = text.find_first_of(delimiters); p != std::string::npos;
         p = text.find_first_of(delimiters, start)) {
        pieces.push_back(text.substr(start, p - start));
        // Each delimiter character ends one piece: splitAny("a, b", ", ") gives "a", "", "b".
        start = p + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void replaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    for (std::size_t p = text.find(pattern); p != std::string::npos;
         p = text.find(pattern, p + replacement.size())) {
        text.replace(p, pattern.size(), replacement);
    }
}

bool isNullOrEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

std::size_t safeLength(const char* text) { return text ? std::strlen(text) : 0; }

bool isAbsolutePath(const char* path) { return path != nullptr && path[0] == '/'; }

int readLeadingDecimal(std::string_view text, bool* overflowed) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // INT_MIN has one more unit than INT_MAX: counting stops just past it.
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding value at kCap keeps the long long from overflowing on any number of digits.
        // Example: "-2147483648" reaches exactly kCap and negates to INT_MIN with no overflow
        // reported. "2147483648" also stops at kCap, exceeds INT_MAX, and returns INT_MAX with the
        // overflow flag set.
        if (value > kCap) {
            value = kCap;
            over = true;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) over = true;
    if (overflowed) *overflowed = over;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace RK
