/*
 * Turns a URL query string into a key-value map and back, with readers for a flag and an integer
 * on top. Pieces are split at '&' and each piece at '='.
 */
#include "app/bridge/Query.h"

#include "foundation/Strings.h"

namespace app {
namespace {

// Splits at every separator; empty pieces count, so "a&" gives {"a", ""}.
template <typename F>
void forEachPiece(std::string_view text, char sep, F&& f) {
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

Query queryAsDictionary(std::string_view query) {
    Query map;
    // A key runs to the first '=' and a value starts after the last, so "a=b=c" gives a → c. A
    // piece with no '=' maps to itself ("x" gives x → x). A repeated key keeps its last value, and
    // an empty query yields the one entry "" → "".
    forEachPiece(query, '&', [&](std::string_view piece) {
        std::size_t first = piece.find('=');
        std::size_t last = piece.rfind('=');
        std::string_view key = first == std::string_view::npos ? piece : piece.substr(0, first);
        std::string_view value = last == std::string_view::npos ? piece : piece.substr(last + 1);
        map[std::string(key)] = std::string(value);
    });
    return map;
}

std::optional<Query> queryAsDictionary(const std::optional<std::string>& query) {
    if (!query) return std::nullopt;
    return queryAsDictionary(std::string_view(*query));
}

std::string dictionaryAsQuery(const Query& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        // Empty keys are dropped, so the "" → "" entry from an empty query writes nothing back.
        if (key.empty()) continue;
        if (!out.empty()) out += '&';
        out += key;
        out += '=';
        out += value;
    }
    return out;
}

bool queryFlag(const Query& map, const std::string& key) {
    auto it = map.find(key);
    // Only the exact text "true" counts; "TRUE" or "1" read as false.
    return it != map.end() && it->second == "true";
}

// Saturates like the platform's integer reading instead of overflowing.
int leadingInt(std::string_view text) { return RK::readLeadingDecimal(text); }

int queryInt(const Query& map, const std::string& key) {
    auto it = map.find(key);
    // An absent key reads as 0.
    return it == map.end() ? 0 : leadingInt(it->second);
}

}  // namespace app
