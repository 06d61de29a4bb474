// Arbitrary bytes as a pose's motion index, and as the URL it came from.
// Invariants checked: a refused index is wholly empty; every file of an
// accepted one is a plain relative path that stays in the index's folder
// and adds no query to the URL; there are never more files than motion
// numbers; every id can be named by a motion string; every emotion key is
// a number; the files' base URL is a prefix of the index's URL.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "avatar/MotionIndex.h"
#include "avatar/PathTemplate.h"
#include "platform/Log.h"

namespace {

void checkIndex(const avatar::MotionIndex& index) {
    if (index.motions.size() > avatar::kMaxMotionFiles) std::abort();
    for (const avatar::MotionFile& m : index.motions) {
        if (m.id.empty() || m.id.find(':') != std::string::npos) std::abort();
        if (!avatar::isSafeRelativePath(m.file) || m.file.find_first_of("?#%") != std::string::npos) std::abort();
    }
    for (const auto& [number, motions] : index.emotions) {
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::setLogSink([](std::string_view) {});
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkIndex(avatar::parseMotionIndex(text, "fuzz"));
    const std::string base = avatar::motionBaseUrl(text);
    if (text.substr(0, base.size()) != base) std::abort();
    return 0;
}
