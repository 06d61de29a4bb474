/*
 * Runs one download pass. The list is fetched with the stored voice key and classified against the
 * install records and the voice files in the caches directory. The pass then logs record-only
 * lines, deletes withdrawn voice files, and fetches, unpacks and records each group archive. Along
 * the way it tells the observer when to show the page and where to set the gauge. The first-run
 * and reset preferences are cleared only after a pass that ends in Ok.
 */
#include "install/DownloadRun.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/SearchPaths.h"
#include "foundation/Directories.h"
#include "foundation/FileSystem.h"
#include "foundation/HttpResponse.h"
#include "foundation/Strings.h"
#include "install/ArchiveInstall.h"
#include "install/DownloadList.h"
#include "install/Fetch.h"
#include "install/InstallRecords.h"
#include "install/VoiceFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace install {
namespace {

struct RunPaths {
    std::string caches;
    std::string records;
    std::string archive;
    std::string picture;
};

RunPaths runPaths() {
    RunPaths paths;
    paths.caches = RK::cachesPath();
    const std::string temporary = RK::temporaryPath();
    // Records live in the caches directory; the archive and the picture go to the temporary
    // directory.
    paths.records = paths.caches + "/" + kRecordFileName;
    paths.archive = temporary + "/" + kArchiveFileName;
    paths.picture = temporary + "/" + kPictureFileName;
    return paths;
}

void writeRecords(RecordLog& log, const std::vector<ListLine>& lines) {
    // Entries are only appended here; downloadList syncs once the removals are logged too.
    for (const ListLine& line : lines) log.append(line.id, line.marker);
}

void removeWithdrawnVoices(RecordLog& log, const std::vector<ListLine>& lines, const std::string& caches) {
    for (const ListLine& line : lines) {
        const std::string voice = voiceFilePath(caches, line.id);
        // The file is deleted only when it is present, but its line is recorded either way.
        if (RK::fileExists(voice.c_str())) RK::removeFile(voice);
        log.append(line.id, line.marker);
    }
}

// The loading-screen picture, put in place whole or not at all.
bool fetchPicture(const std::string& host, const std::string& path, const RK::HttpCancelFlag& cancel) {
    const ResponsePtr response =
        downloadAF((host + "/img/php/app_dl_img_all.php").c_str(), kMaxLoadingPicture, cancel);
    if (!response) return false;
    const std::string_view body(response->body.data(), response->body.size());
    if (!platform::replaceFileAtomically(path, body, 0644, path + ".part")) {
        // The screen then falls back to its bundled picture.
        platform::log("download: cannot store the loading picture at %s", path.c_str());
    }
    // Only a failed fetch makes the run fail; a picture that could not be stored does not.
    return true;
}

// One group: fetch, unpack, sync, record. False leaves it unrecorded.
bool installGroup(const std::string& host, const std::string& name, const std::vector<std::string>& lines,
                  const RunPaths& paths, RecordLog& log, const RK::HttpCancelFlag& cancel) {
    // Example: host "H" and group "g1" give "H/resource/download/zip/g1.zip".
    const std::string url = RK::format("%s/resource/download/zip/%s", host.c_str(), (name + ".zip").c_str());
    if (!downloadToFile(url, paths.archive, cancel)) return false;
    // The record file lies among the unpacked files: no entry may replace it.
    if (!installArchiveFile(paths.archive, paths.caches + "/", {kRecordFileName})) return false;
    bool recorded = true;
    // The append comes before && so every record of the group is attempted even after one fails,
    // while recorded stays false from the first failure on.
    for (const auto& [id, marker] : groupRecords(lines)) recorded = log.append(id, marker) && recorded;
    if (!recorded || !log.sync()) {
        platform::log("download: the records of %s could not be written", name.c_str());
        return false;
    }
    return true;
}

DownloadError installGroups(const std::string& host, const Classification& work, const RunPaths& paths, RecordLog& log,
                  DownloadObserver& observer, const RK::HttpCancelFlag& cancel) {
    // A failed picture fetch ends the run before any group is installed and before the page is
    // shown.
    if (!fetchPicture(host, paths.picture, cancel)) return DownloadError::FetchFailed;
    observer.showDownloadPage();
    const int n = static_cast<int>(work.groups.size());
    int i = 0;
    for (const auto& [name, lines] : work.groups) {
        // The first failing group stops the loop; groups already installed keep their records.
        if (!installGroup(host, name, lines, paths, log, cancel)) return DownloadError::FetchFailed;
        // The target is computed after each finished group from its 1-based count and the group
        // total.
        observer.setGaugeTarget(gaugeTarget(++i, n));
    }
    return DownloadError::Ok;
}

void markRunFinished(platform::Preferences& prefs) {
    // kKeyDownloadFirst is written only when it is set; kKeyDlResetFlg is always cleared, and then
    // both are flushed.
    if (prefs.boolForKey(kKeyDownloadFirst)) prefs.setFloat(kKeyDownloadFirst, 0.0f);
    prefs.setFloat(kKeyDlResetFlg, 0.0f);
    prefs.flush();
}

}  // namespace

DownloadError downloadList(const std::string& downloadHost, bool first, DownloadObserver& observer,
                 const RK::HttpCancelFlag& cancel) {
    platform::Backend* backend = platform::backend();
    const RunPaths paths = runPaths();
    // Without a backend or a caches directory the run stops before any network request.
    if (backend == nullptr || paths.caches.empty()) {
        platform::log("downloadList: no app home; nothing is downloaded");
        return DownloadError::ListFailed;
    }
    platform::Preferences& prefs = backend->preferences();
    const int voiceKey = static_cast<int>(prefs.integerForKey(kKeyVoiceDlKey));
    const std::string listUrl = RK::format("%s/app_dl_list.php?id=%d", downloadHost.c_str(), voiceKey);
    const bool resetFlag = prefs.boolForKey(kKeyDlResetFlg);

    InstallRecords records;
    // Records are read before the list is classified, so classifyList sees what earlier runs
    // recorded.
    records.load(paths.records);

    const ResponsePtr response = downloadAF(listUrl.c_str(), kMaxDownloadList, cancel);
    if (!response) return DownloadError::ListFailed;
    const ListBody body(response->bodyString());

    VoiceFiles voices(paths.caches);
    const Classification work = classifyList(body.lines(), records, resetFlag,
                                             [&voices](const std::string& id) { return voices.exists(id); });

    RecordLog log;
    log.open(paths.records);
    writeRecords(log, work.recordOnly);
    removeWithdrawnVoices(log, work.removal, paths.caches);
    // One sync covers the record-only entries and the removal entries together.
    log.sync();

    DownloadError error = DownloadError::Ok;
    if (!work.groups.empty()) {
        error = installGroups(downloadHost, work, paths, log, observer, cancel);
    } else if (first) {
        // A first run always ends on a full gauge and the start button.
        observer.showDownloadPage();
        // With groups, installGroups shows the page. Without them only a first run shows it, so a
        // later run with nothing to install shows no page.
        observer.setGaugeTarget(100);
    }
    // A failed run leaves both preference flags as they were, so the next run reads them again.
    if (error == DownloadError::Ok) markRunFinished(prefs);
    // The archive is removed on every path past the list fetch, whether or not a group failed.
    RK::removeFile(paths.archive);
    log.close();
    return error;
}

}  // namespace install
