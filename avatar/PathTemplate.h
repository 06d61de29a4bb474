#pragma once
// Path templates: a server path with placeholders "[Key:%d]" or
// "[Key:%04d]" that take the look's number for the part key, and "[]",
// which stands for nothing. A placeholder runs from a "[" to the first "]"
// after it on the same line.
#include <string>
#include <string_view>

#include "avatar/Look.h"

namespace avatar {

enum class Expansion {
    Path,     // every placeholder filled; the path is safe to request
    Absent,   // a placeholder's part is 0 (none): nothing to request
    Refused,  // a malformed placeholder, a value out of range or an unsafe path (logged)
};

struct ExpandedPath {
    Expansion outcome = Expansion::Refused;
    std::string path;  // set for Path only
};

ExpandedPath expandTemplate(std::string_view pathTemplate, const Look& look);

// A relative path that stays below where it is joined: no leading "/", no
// empty, "." or ".." segment, no backslash and no control characters.
bool isSafeRelativePath(std::string_view path);

}  // namespace avatar
