#pragma once
// Whole-file reads, and the one way this program replaces a file: the bytes
// go to a temporary file in the target's directory, which is synced, renamed
// over the target, and the directory synced. At every instant the target
// holds either its old or its new contents in full, and once a replacement
// has returned true it survives a power cut.
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes; nothing when it does not exist or cannot be read
// (*missing tells the two apart when given).
std::optional<std::string> readWholeFile(const std::string& path, bool* missing = nullptr);

enum class FileSync {
    // The temporary file before the rename, the directory after it.
    Durable,
    // Neither: for many files written in a row whose caller syncs the whole
    // file system once (syncfs) before anything relies on them.
    CallerSyncs,
};

// One replacement in progress. The temporary file is named by tempPattern:
// a full path, or a mkstemp template ending in "XXXXXX" (which must lie in
// the target's directory). Whatever is not committed is removed again.
class AtomicFileWriter {
public:
    AtomicFileWriter(std::string target, std::string tempPattern, mode_t mode);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False (and a log line) when the temporary file could not be made.
    bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] bool write(const void* data, std::size_t length);
    // Syncs (as asked), closes and renames the file over the target. False,
    // with a log line and the target untouched, on any failure.
    [[nodiscard]] bool commit(FileSync sync = FileSync::Durable);

private:
    void discard();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
};

// The whole replacement in one call; tempPattern empty means "<path>.tmp".
[[nodiscard]] bool replaceFileAtomically(const std::string& path, std::string_view contents, mode_t mode,
                                         const std::string& tempPattern = {});

}  // namespace platform
