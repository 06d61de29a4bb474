/*
 * Finds, reads and writes the file that records whether the avatar is on. stateFilePath builds the
 * path under the documents directory and creates its folder. readStateFile and writeStateFile both
 * take that path and treat an empty one as having no file.
 */
#include "avatar/StateFile.h"

#include <optional>

#include "avatar/PartNumbers.h"
#include "foundation/Directories.h"
#include "foundation/File.h"
#include "foundation/FileSystem.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// The file holds one character; anything much longer is not ours.
constexpr int kMaxStateFileSize = 64;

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
    // An empty path, as stateFilePath returns on failure, or a file that cannot be opened reads as
    // off without a log line.
    if (path.empty() || !in.open(path, true)) return 0;
    // The size is checked first, so an oversized foreign file is rejected without being read.
    if (in.size() > kMaxStateFileSize) {
        platform::log("avatar: state file \"%s\" is %d bytes long; reading it as off", path.c_str(), in.size());
        return 0;
    }
    const std::string text = in.readAll();
    const std::optional<int> state = readLeadingInt(text);
    // An empty optional from a failed parse compares unequal to both 0 and 1, so it also lands
    // here. At most 16 characters of the text are logged.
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
    if (!platform::replaceFileAtomically(path, enabled ? "1" : "0", 0644)) {
        platform::log("avatar: cannot write the state file \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace avatar
