/*
 * Reads whole files, and replaces a file by writing a temporary file that is then renamed over the
 * target. AtomicFileWriter opens the temporary file in its constructor, and write() appends every
 * byte. commit() optionally fsyncs, then closes and renames, and with Durable also fsyncs the
 * parent directory. Any failure before the rename unlinks the temporary file. failed_ records the
 * first error, so later writes and the commit refuse. The destructor discards anything not
 * committed, and replaceFileAtomically chains these steps for one buffer.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace platform {
namespace {

// Owns one descriptor and closes it when it leaves scope; copying is deleted so it is closed
// exactly once.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The directory to fsync after a rename: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// mkostemp rewrites the template in place with the name it chose, so temp_ names the real file
// afterwards; it ignores mode. A plain name is truncated if a file is left over from before.
int openTemp(std::string& temp, mode_t mode) {
    if (endsWith(temp, "XXXXXX")) return ::mkostemp(temp.data(), O_CLOEXEC);
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, bool* missing) {
    if (missing) *missing = false;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only ENOENT counts as missing; a permission error leaves *missing false.
        if (missing) *missing = (errno == ENOENT);
        return std::nullopt;
    }
    std::string out;
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            // An interrupted read is retried; any other error drops what was read so far.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
}

AtomicFileWriter::AtomicFileWriter(std::string target, std::string tempPattern, mode_t mode)
    : target_(std::move(target)), temp_(std::move(tempPattern)) {
    fd_ = openTemp(temp_, mode);
    if (fd_ < 0) {
        log("cannot create %s: %s", temp_.c_str(), std::strerror(errno));
        return;
    }
    // mkstemp makes 0600 and a leftover file keeps its old mode through
    // O_CREAT; the target gets the mode asked for either way.
    if (::fchmod(fd_, mode) != 0) {
        log("cannot set the mode of %s: %s", temp_.c_str(), std::strerror(errno));
        // failed_ makes write and commit refuse, so the file is unlinked instead of committed.
        failed_ = true;
    }
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

// fd_ is set to -1 here and in commit, so a second call does nothing, and a committed file is
// never unlinked by the destructor.
void AtomicFileWriter::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
}

bool AtomicFileWriter::write(const void* data, std::size_t length) {
    if (fd_ < 0 || failed_) return false;
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        // A short write continues from where it stopped; a zero return is treated as failure so
        // the loop cannot spin.
        const ssize_t n = ::write(fd_, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            log("cannot write %s: %s", temp_.c_str(), n < 0 ? std::strerror(errno) : "nothing written");
            failed_ = true;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::commit(FileSync sync) {
    if (fd_ < 0 || failed_) {
        discard();
        return false;
    }
    // With CallerSyncs no fsync is called and synced is true.
    const bool synced = sync != FileSync::Durable || ::fsync(fd_) == 0;
    const int syncErrno = errno;
    // The close error is, on some file systems, the write error.
    const bool closed = ::close(fd_) == 0;
    const int closeErrno = errno;
    fd_ = -1;
    if (!synced || !closed) {
        log("cannot write %s: %s", temp_.c_str(), std::strerror(synced ? closeErrno : syncErrno));
        ::unlink(temp_.c_str());
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        log("cannot replace %s: %s", target_.c_str(), std::strerror(errno));
        ::unlink(temp_.c_str());
        return false;
    }
    if (sync != FileSync::Durable) return true;
    // The rename itself is durable only once the directory entry is on disk.
    // The target already holds the new contents, so a failure here is only
    // reported, not returned.
    Fd dir(::open(parentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        log("cannot sync the directory of %s: %s", target_.c_str(), std::strerror(errno));
    }
    return true;
}

bool replaceFileAtomically(const std::string& path, std::string_view contents, mode_t mode,
                           const std::string& tempPattern) {
    // The default "<path>.tmp" is opened with O_TRUNC, so a leftover from an earlier run is
    // overwritten.
    AtomicFileWriter writer(path, tempPattern.empty() ? path + ".tmp" : tempPattern, mode);
    // commit runs only if the write succeeded; otherwise the writer's destructor unlinks the
    // temporary file.
    return writer.write(contents.data(), contents.size()) && writer.commit();
}

}  // namespace platform
