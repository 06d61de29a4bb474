#pragma once
// The page's files in Documents are replaced the platform's one atomic way;
// the temporary file beside the target is "<name>.tmp-XXXXXX".
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"

namespace app {

// False (with a log line) on any failure; the target is then untouched.
[[nodiscard]] inline bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    return platform::replaceFileAtomically(path, bytes, 0644, path + ".tmp-XXXXXX");
}

}  // namespace app
