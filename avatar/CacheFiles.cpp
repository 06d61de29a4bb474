/*
 * Works on a flat directory of part files. Entries are listed with lstat into their path, size,
 * modification time and change time. Reading a file sets its modification time to now, so that
 * time serves as the last use for both expireCache and trimCache. Writing goes through a mkostemp
 * temporary file and a rename. The read and write loops retry on EINTR.
 */
#include "avatar/CacheFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace avatar {
namespace {

struct Entry {
    std::string path;
    std::uint64_t size;
    timespec modified;
    timespec changed;
};

// Strictly later: equal times are not newer, which keeps the trim sort a strict ordering.
bool newer(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The directory's entries (not following links); empty when it cannot be read.
std::vector<Entry> listEntries(const std::string& directory) {
    std::vector<Entry> entries;
    std::error_code error;
    // Stepping with an error code: the directory may change under the walk,
    // and a failed step ends it instead of throwing.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        struct stat info {};
        // Symbolic links are listed as themselves, with the link's own size, and are never
        // followed. Directories are skipped, as are entries that vanish before lstat.
        if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        entries.push_back({it->path().string(), static_cast<std::uint64_t>(info.st_size), info.st_mtim, info.st_ctim});
    }
    return entries;
}

bool removeEntry(const std::string& path) {
    // An entry that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    platform::log("avatar: cannot delete cache entry \"%s\": %s", path.c_str(), std::strerror(errno));
    return false;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes is treated as failure, so the loop cannot spin forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool readAll(int fd, std::string& out, std::size_t size) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file before size bytes, for example because the file shrank, is a failure.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> readCachedFile(const std::string& path) {
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string bytes;
    // The type and size are checked before the buffer is allocated, so an oversized or non-regular
    // file is never read into memory.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uint64_t>(info.st_size) <= kMaxPartFileBytes &&
              readAll(fd, bytes, static_cast<std::size_t>(info.st_size));
    // The use time is what trimming keeps files by.
    ok = ok && ::futimens(fd, nullptr) == 0;
    ::close(fd);
    if (!ok) {
        platform::log("avatar: cache file \"%s\" is unusable; fetching it again", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

bool writeCachedFile(const std::string& directory, const std::string& name, std::string_view bytes) {
    // The temporary name starts with "." so no part's cache name (which has
    // no such first character) can be it.
    std::string temporary = directory + "/.part-XXXXXX";
    // mkostemp fills in the XXXXXX in place and creates the file with mode 0600, hence the fchmod
    // to 0644 below.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        platform::log("avatar: cannot write to the cache \"%s\": %s", directory.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, 0644) == 0;
    // close runs even after a failed write, and a failing close also fails the whole write.
    ok = (::close(fd) == 0) && ok;
    const std::string path = directory + "/" + name;
    // rename replaces any existing file of that name in one step.
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        platform::log("avatar: cannot write cache file \"%s\": %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

int expireCache(const std::string& directory, CacheClock::time_point before) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
    // The moment is split into seconds and nanoseconds to compare it with the entries' timespec
    // fields.
    const timespec limit{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
    int removed = 0;
    for (const Entry& entry : listEntries(directory)) {
        // Only entries modified strictly before the limit go; an entry modified exactly at the
        // limit stays.
        if (newer(limit, entry.modified) && removeEntry(entry.path)) ++removed;
    }
    return removed;
}

CacheTrim trimCache(const std::string& directory, std::uint64_t limit) {
    std::vector<Entry> entries = listEntries(directory);
    // Newest first, so the kept files are the ones used most recently.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.modified.tv_sec != b.modified.tv_sec || a.modified.tv_nsec != b.modified.tv_nsec)
            return newer(a.modified, b.modified);
        return newer(a.changed, b.changed);
    });
    CacheTrim trim;
    bool over = false;
    for (const Entry& entry : entries) {
        // Once over the limit, the rest are removed, even smaller ones that would fit. For
        // example, with a limit of 100 and sizes 60, 50 and 10: 60 is kept, 50 brings the total to
        // 110, and then 50 and 10 both go. A file that cannot be deleted still counts in
        // keptBytes.
        over = over || trim.keptBytes + entry.size > limit;
        if (!over) {
            trim.keptBytes += entry.size;
        } else if (removeEntry(entry.path)) {
            ++trim.removed;
        } else {
            trim.keptBytes += entry.size;
        }
    }
    return trim;
}

std::optional<CacheClock::time_point> readCacheDate(std::string_view text) {
    // At most 64 characters are copied, which also gives strtod a NUL-terminated string.
    const std::string copy(text.substr(0, 64));
    char* end = nullptr;
    const double seconds = std::strtod(copy.c_str(), &end);
    // The clock counts nanoseconds in 64 bits, which ends in the year 2262:
    // dates beyond 9e9 seconds (the year 2255) either way would overflow it.
    if (end == copy.c_str() || !std::isfinite(seconds) || std::fabs(seconds) > 9e9) {
        platform::log("avatar: cache_date \"%.64s\" is not a date; nothing expires", copy.c_str());
        return std::nullopt;
    }
    const auto since = std::chrono::duration<double>(seconds);
    // duration_cast truncates toward zero to the clock's tick. For example, "1.5" becomes 1.5
    // seconds after 1970.
    return CacheClock::time_point(std::chrono::duration_cast<CacheClock::duration>(since));
}

}  // namespace avatar
