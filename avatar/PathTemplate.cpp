/*
 * Expands a path template by copying its literal text and replacing each bracketed placeholder
 * with a formatted part number from the look, then checks the finished path. findPlaceholder
 * locates each placeholder and formatNumber renders its number. refuse logs a failure and gives a
 * Refused result, and isSafeRelativePath tests the final path segment by segment. A zero part
 * makes the whole expansion Absent, and that is decided before the safety test.
 */
#include "avatar/PathTemplate.h"

#include <optional>

#include "avatar/PartNumbers.h"
#include "platform/Log.h"

namespace avatar {
namespace {

struct Placeholder {
    std::size_t begin;  // the "["
    std::size_t end;    // one past the "]"
};

// The first "[" that a "]" closes before any line break.
std::optional<Placeholder> findPlaceholder(std::string_view text, std::size_t from) {
    // A "[" whose first closer is a line break is skipped, and the search resumes after it. In
    // "a[b\nc[d]" the first "[" is passed over and [d] is returned as begin 5, end 8.
    for (std::size_t open = text.find('[', from); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find_first_of("]\n\r", open + 1);
        if (close != std::string_view::npos && text[close] == ']') return Placeholder{open, close + 1};
    }
    return std::nullopt;
}

// "%d", or "%0Nd" with N from 1 to 9: the number, zero-padded to N digits.
std::optional<std::string> formatNumber(std::string_view format, int value) {
    // Digits longer than the width are kept whole, so "%02d" turns 123 into "123" and 7 into "07".
    std::string digits = std::to_string(value);
    if (format == "%d") return digits;
    if (format.size() != 4 || format[0] != '%' || format[1] != '0' || format[2] < '1' || format[2] > '9' ||
        format[3] != 'd')
        return std::nullopt;
    const std::size_t width = static_cast<std::size_t>(format[2] - '0');
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Logs the template, the reason and the offending text, then returns a default ExpandedPath, whose
// outcome is Refused and whose path is empty.
ExpandedPath refuse(std::string_view pathTemplate, const char* why, std::string_view detail) {
    platform::log("avatar: template \"%.*s\" refused: %s \"%.*s\"", static_cast<int>(pathTemplate.size()),
                  pathTemplate.data(), why, static_cast<int>(detail.size()), detail.data());
    return {};
}

bool isSafeSegment(std::string_view segment) {
    return !segment.empty() && segment != "." && segment != "..";
}

}  // namespace

bool isSafeRelativePath(std::string_view path) {
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes below 0x20, DEL and backslash reject the whole path before any segment is
        // looked at.
        if (byte < 0x20 || byte == 0x7f || c == '\\') return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // Each slash-separated piece must be a non-empty name other than "." or "..". So "/a"
        // fails on its empty first segment, and "a//b" and "a/" fail on an empty later one.
        if (!isSafeSegment(path.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

ExpandedPath expandTemplate(std::string_view pathTemplate, const Look& look) {
    std::string path;
    bool zeroSeen = false;
    std::size_t done = 0;
    // done marks the first template character not yet consumed; the literal text between
    // placeholders is copied unchanged.
    while (const std::optional<Placeholder> found = findPlaceholder(pathTemplate, done)) {
        path.append(pathTemplate.substr(done, found->begin - done));
        done = found->end;
        // Strips the two brackets, so for "[Hair:%03d]" inside is "Hair:%03d".
        const std::string_view inside = pathTemplate.substr(found->begin + 1, found->end - found->begin - 2);
        if (inside.empty()) continue;  // "[]" stands for nothing
        const std::size_t colon = inside.find(':');
        if (colon == std::string_view::npos) return refuse(pathTemplate, "placeholder without a format", inside);
        const int value = valueOf(look, inside.substr(0, colon));
        // Checked before formatting, so formatNumber only ever sees values from 0 to
        // kMaxPartNumber.
        if (value < 0 || value > kMaxPartNumber) return refuse(pathTemplate, "part number out of range", inside);
        const std::optional<std::string> text = formatNumber(inside.substr(colon + 1), value);
        if (!text) return refuse(pathTemplate, "unknown number format", inside);
        path += *text;
        // A zero does not stop the loop, so a later malformed placeholder still refuses the
        // template instead of giving Absent.
        zeroSeen = zeroSeen || value == 0;
    }
    path.append(pathTemplate.substr(done));
    // Absent takes precedence over the safety check and carries no path.
    if (zeroSeen) return {Expansion::Absent, {}};
    if (!isSafeRelativePath(path)) return refuse(pathTemplate, "it expands to an unsafe path", path);
    return {Expansion::Path, std::move(path)};
}

}  // namespace avatar
