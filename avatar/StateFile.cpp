#include "avatar/StateFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "avatar/PartNumbers.h"
#include "foundation/Directories.h"
#include "foundation/File.h"
#include "foundation/FileSystem.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// The file holds one character; anything much longer is not ours.
constexpr int kMaxStateFileSize = 64;

// Writes the bytes to a new file and forces them to the disk, so that the
// rename that follows never exposes a file without its content.
bool writeDurably(const std::string& path, const std::string& bytes) {
    RK::WriteFile out;
    if (!out.open(path, true, false)) return false;
    bool ok = out.write(bytes.data(), bytes.size());
    ok = ok && std::fflush(out.handle()) == 0;
    ok = ok && ::fsync(::fileno(out.handle())) == 0;
    // With the buffer flushed and synced, closing has nothing left to fail on.
    out.close();
    return ok;
}

}  // namespace

std::string stateFilePath() {
    const std::string documents = RK::documentsPath();
    if (documents.empty()) return documents;
    const std::string directory = documents + "/mesh2d";
    if (!RK::makeDirectories(directory)) {
        platform::log("avatar: cannot make the state directory \"%s\"", directory.c_str());
        return {};
    }
    return directory + "/state.txt";
}

int readStateFile(const std::string& path) {
    RK::ReadFile in;
    if (path.empty() || !in.open(path, true)) return 0;
    if (in.size() > kMaxStateFileSize) {
        platform::log("avatar: state file \"%s\" is %d bytes long; reading it as off", path.c_str(), in.size());
        return 0;
    }
    const std::string text = in.readAll();
    const std::optional<int> state = readLeadingInt(text);
    if (state != 0 && state != 1) {
        platform::log("avatar: state file \"%s\" holds \"%.16s\"; reading it as off", path.c_str(), text.c_str());
        return 0;
    }
    return *state;
}

bool writeStateFile(const std::string& path, bool enabled) {
    if (path.empty()) {
        platform::log("avatar: no state file to write");
        return false;
    }
    const std::string temporary = path + ".tmp";
    // A leftover of a write that died half-way (or anything else by that
    // name) must not be written through.
    RK::removeFile(temporary);
    if (!writeDurably(temporary, enabled ? "1" : "0") || std::rename(temporary.c_str(), path.c_str()) != 0) {
        platform::log("avatar: cannot write the state file \"%s\": %s", path.c_str(), std::strerror(errno));
        RK::removeFile(temporary);
        return false;
    }
    return true;
}

}  // namespace avatar
