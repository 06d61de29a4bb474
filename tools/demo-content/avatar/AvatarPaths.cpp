/*
 * Splits the avatar's path templates into pieces and checks request paths against them. A template
 * becomes a list of literal text and numeric placeholders, and templateKeys lists the placeholder
 * keys. matchesTemplate walks a path piece by piece, reading each placeholder's number with
 * readNumber, and requires a key named twice to carry the same number both times. isAvatarPath
 * accepts a motion file path or a match against any part template. Filling a template from a look
 * is handed to the avatar view's own expandTemplate.
 */
#include "tools/demo-content/avatar/AvatarPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "avatar/PathTemplate.h"

namespace demoavatar {
namespace {

// One piece of a template: literal text, or a placeholder with its key and
// minimum width (4 for "%04d", else 1).
struct Piece {
    bool placeholder = false;
    std::string text;  // literal text, or the key
    int width = 1;
};

// Example: "mesh2d/[Face:%04d]/a.png" gives the literal "mesh2d/", then a placeholder Face of
// width 4, then the literal "/a.png". A bracket pair with no colon inside, such as "[]", adds no
// piece at all. A '[' with no ']' after it leaves the rest of the text as a literal.
std::vector<Piece> parse(const std::string& text) {
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('[', at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find(']', open);
        if (close == std::string::npos) {
            pieces.push_back({false, text.substr(at), 1});
            break;
        }
        if (open > at) pieces.push_back({false, text.substr(at, open - at), 1});
        const std::string inside = text.substr(open + 1, close - open - 1);
        const size_t colon = inside.find(':');
        if (colon != std::string::npos) {
            // Width is 4 only when "%04d" appears after the colon; any other format counts as
            // unpadded.
            const bool padded = inside.find("%04d", colon) != std::string::npos;
            pieces.push_back({true, inside.substr(0, colon), padded ? 4 : 1});
        }
        at = close + 1;
    }
    return pieces;
}

// Reads the digits of one number at `at`; -1 when there are none, the value
// is 0, too long, or not written the way the template's format writes it.
long readNumber(const std::string& path, size_t& at, int width) {
    // At most nine digits are taken, which always fits in a long. If a tenth digit follows, the
    // number is rejected as too long.
    const size_t start = at;
    while (at < path.size() && at - start < 9 && path[at] >= '0' && path[at] <= '9') ++at;
    if (at == start || (at < path.size() && path[at] >= '0' && path[at] <= '9')) return -1;
    const std::string digits = path.substr(start, at - start);
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    char canonical[16];
    // Rewriting the value in the template's format and comparing strings rejects the wrong number
    // of leading zeros. With width 4, "0012" passes but "12" and "00012" fail. With width 1, "07"
    // fails. Values over four digits pass at width 4, because "%04ld" only pads and never cuts.
    std::snprintf(canonical, sizeof canonical, width == 4 ? "%04ld" : "%ld", value);
    return value > 0 && digits == canonical ? value : -1;
}

}  // namespace

// Each key appears once, found by linear search, in order of first appearance.
std::vector<std::string> templateKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (const Piece& piece : parse(text)) {
        if (piece.placeholder && std::find(keys.begin(), keys.end(), piece.text) == keys.end()) {
            keys.push_back(piece.text);
        }
    }
    return keys;
}

std::optional<std::string> expandTemplate(const std::string& text, const Look& look) {
    avatar::ExpandedPath expanded = avatar::expandTemplate(text, look);
    // Any outcome other than a path, such as a key that is 0, gives no path.
    if (expanded.outcome != avatar::Expansion::Path) return std::nullopt;
    return std::move(expanded.path);
}

// Digits are read greedily, without backtracking. So "[A:%d]_[A:%d]" matches "3_3" but not "3_4",
// because the second A must repeat the first.
bool matchesTemplate(const std::string& text, const std::string& path) {
    std::map<std::string, long> seen;
    size_t at = 0;
    for (const Piece& piece : parse(text)) {
        if (!piece.placeholder) {
            if (path.compare(at, piece.text.size(), piece.text) != 0) return false;
            at += piece.text.size();
            continue;
        }
        const long value = readNumber(path, at, piece.width);
        if (value < 0) return false;
        const auto [it, fresh] = seen.emplace(piece.text, value);
        if (!fresh && it->second != value) return false;
    }
    // The path must be used up completely; any text after the last piece fails the match.
    return at == path.size();
}

// Example: "mesh2d/mtn/0012/idle_01.mtn" is accepted. "mesh2d/mtn/12/idle.mtn" fails the
// four-digit form, and "mesh2d/mtn/0012/.mtn" has no name before the extension.
bool isMotionFilePath(const std::string& path) {
    const std::string prefix = "mesh2d/mtn/";
    size_t at = prefix.size();
    if (path.compare(0, prefix.size(), prefix) != 0 || readNumber(path, at, 4) < 0 || path.compare(at, 1, "/") != 0) {
        return false;
    }
    const std::string name = path.substr(at + 1);
    const std::string ext = ".mtn";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
    // Only lowercase letters, digits, '_' and '.' are allowed, so the name can hold no '/'. A
    // leading '.' is refused as well.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    }) && name[0] != '.';
}

// Motion files are checked first; otherwise the path must match at least one part template.
bool isAvatarPath(const std::string& path) {
    if (isMotionFilePath(path)) return true;
    return std::any_of(partTemplates().begin(), partTemplates().end(),
                       [&](const PartTemplate& t) { return matchesTemplate(std::string(t.path), path); });
}

}  // namespace demoavatar
