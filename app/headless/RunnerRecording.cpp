/*
 * Helpers for the runner's journal: how a setting prints, whether the caller is on the main
 * thread, and which log lines belong to the shell.
 */
#include "app/headless/RunnerRecording.h"

#include <cstdio>

#include "platform/Backend.h"

namespace app::headless {

std::string formatValue(const platform::PrefValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return escapeText(*text);
    char buffer[64];
    // %.9g keeps nine significant digits, so 0.5 prints 0.5 and 1e10 prints 1e+10.
    std::snprintf(buffer, sizeof buffer, "%.9g", std::get<double>(value));
    return buffer;
}

bool onMainThread() {
    auto* b = platform::backend();
    // With no backend, the caller counts as off the main thread.
    return b && b->mainLoop().isMainThread();
}

bool isShellLine(std::string_view line) {
    for (std::string_view prefix : {"bridge:", "controller:", "footer:", "avatar:", "delegate:"}) {
        if (line.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

}  // namespace app::headless
