/*
 * Asks the host's app_version.php for the version and sorts the comma-separated answer into one
 * outcome: no response, open the page host, current, or update required.
 */
#include "install/VersionCheck.h"

#include <vector>

#include "foundation/HttpResponse.h"
#include "foundation/Strings.h"
#include "install/Fetch.h"
#include "platform/Log.h"

namespace install {

std::string versionCheckUrl(const std::string& downloadHost) { return downloadHost + "/app_version.php"; }

VersionOutcome versionOutcomeForBody(const std::string& body) {
    // Copying through c_str cuts the body at its first NUL byte.
    const std::vector<std::string> fields = RK::split(std::string(body.c_str()), ",");
    // A first field of "2" is decided before any version field is read, so the body "2" alone is
    // enough.
    if (!fields.empty() && fields[0] == "2") return VersionOutcome::OpenPageHost;
    if (fields.size() < 2) {
        platform::log("version check: answer without a version field");
        return VersionOutcome::NoResponse;
    }
    // For "1,PELORA_ver01", the result is Current only if kClientVersion is exactly PELORA_ver01.
    return fields[1] == kClientVersion ? VersionOutcome::Current : VersionOutcome::UpdateRequired;
}

VersionOutcome versionOutcomeFor(const RK::HttpResponse* response) {
    if (response == nullptr) return VersionOutcome::NoResponse;
    return versionOutcomeForBody(response->bodyString());
}

VersionOutcome checkVersion(const std::string& downloadHost) {
    const ResponsePtr response = downloadAF(versionCheckUrl(downloadHost).c_str(), kMaxVersionAnswer);
    return versionOutcomeFor(response.get());
}

}  // namespace install
