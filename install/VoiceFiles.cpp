/*
 * Answers whether voice_<id>.ogg exists in the caches directory. After 32 probes it switches from
 * one stat per id to a single directory listing. Names listed as plain files are answered from the
 * set, links and entries of unknown type still go to stat, and unlisted names count as absent.
 */
#include "install/VoiceFiles.h"

#include <dirent.h>

#include <cstring>

#include "foundation/SearchPaths.h"
#include "install/DownloadList.h"

namespace install {
namespace {

constexpr int kProbesBeforeScan = 32;

bool isVoiceName(const char* name) {
    const std::size_t n = std::strlen(name);
    // n > 10 requires at least one character between "voice_" (6 characters) and ".ogg" (4
    // characters).
    return n > 10 && std::strncmp(name, "voice_", 6) == 0 && std::strcmp(name + n - 4, ".ogg") == 0;
}

}  // namespace

bool VoiceFiles::scan() {
    scanTried_ = true;
    DIR* dir = ::opendir(caches_.c_str());
    if (dir == nullptr) return false;  // keep asking stat
    // scanned_ is set only once the directory has opened, so a failed open leaves every later
    // lookup on stat.
    scanned_ = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isVoiceName(entry->d_name)) continue;
        const bool plain = entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN;
        (plain ? names_ : confirm_).insert(entry->d_name);
    }
    ::closedir(dir);
    return true;
}

bool VoiceFiles::exists(const std::string& id) {
    // scanTried_ stops the counting after the first attempt, so a scan is tried at most once, even
    // if it fails.
    if (!scanTried_ && ++probes_ > kProbesBeforeScan) scan();
    if (scanned_) {
        name_.assign("voice_").append(id).append(".ogg");
        if (names_.count(name_) != 0) return true;
        if (confirm_.count(name_) == 0) return false;
    }
    return RK::fileExists(voiceFilePath(caches_, id).c_str());
}

}  // namespace install
