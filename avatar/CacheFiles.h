#pragma once
// The part files kept in the avatar's disk cache directory: reading one
// (which marks it used), writing one, expiring the directory by a date and
// trimming it to a size. Used from the loader's background queue only, so
// that no two of these ever run on the directory at once within a loader.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace avatar {

using CacheClock = std::chrono::system_clock;

// The size the cache is trimmed to after every load.
inline constexpr std::uint64_t kCacheLimitBytes = 5'242'880;

// A cached file's largest accepted size; a part file is far smaller, and a
// larger one is not read into memory.
inline constexpr std::uint64_t kMaxPartFileBytes = 32u << 20;

struct CacheTrim {
    int removed = 0;            // entries deleted
    std::uint64_t keptBytes = 0;  // total size of those left
    bool operator==(const CacheTrim&) const = default;
};

// The file's bytes, with its modification date set to now so that trimming
// keeps it as recently used; null when there is no readable regular file.
std::optional<std::string> readCachedFile(const std::string& path);

// Writes through a temporary file and a rename, so that a reader never sees
// half a file; false (logged) when that fails, and nothing is left behind.
bool writeCachedFile(const std::string& directory, const std::string& name, std::string_view bytes);

// Deletes every entry of the directory last modified before the moment;
// returns how many went.
int expireCache(const std::string& directory, CacheClock::time_point before);

// Keeps the most recently used entries whose sizes add up to at most the
// limit and deletes the rest: newest modification first, ties broken by the
// newer status change; the first entry that takes the total over the
// limit goes, with every older one.
CacheTrim trimCache(const std::string& directory, std::uint64_t limit);

// A page's "cache_date": seconds since 1970 as a decimal number; null
// (logged) for text that is not a finite number.
std::optional<CacheClock::time_point> readCacheDate(std::string_view text);

}  // namespace avatar
