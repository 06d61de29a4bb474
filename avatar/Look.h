#pragma once
// The avatar's look and its accessories' movement flags, and how a page's
// query changes them. A look maps every part key ("Hair", "Pose" ...) to its
// number, 0 meaning none; values are always 0 ... kMaxPartNumber, since what
// a page sends is checked on the way in.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace avatar {

// The bridge's argument map: query keys to their values as the URL holds
// them (the controller's own map has this very type).
using Query = std::map<std::string, std::string>;

using Look = std::map<std::string, int, std::less<>>;
using MoveFlags = std::map<std::string, int, std::less<>>;

// Every part key at 0.
Look initialLook();
// Every key of the "setting" list at 0.
MoveFlags initialMoveFlags();

// The value of a key, 0 for a key the map lacks.
int valueOf(const std::map<std::string, int, std::less<>>& map, std::string_view key);

// Applies a query's "avatar_data" list, then its part keys (which win over
// the list), then its "setting" list. A short list leaves the keys past its
// end unchanged; a value that is no part number (negative, too long) is
// logged and leaves its key unchanged; the rest of the query still applies.
void applyLookQuery(const Query& query, Look& look, MoveFlags& flags);

}  // namespace avatar
