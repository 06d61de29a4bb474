/*
 * Builds the audio test environment: a headless backend over a temporary home and bundle becomes
 * the current backend, the search paths are rebuilt from it, and loopback audio is opened; the
 * destructor undoes these steps in the opposite order.
 */
#include "tests/audio/support/AudioHome.h"

#include <filesystem>

#include "foundation/SearchPaths.h"
#include "audio/SoundCache.h"

namespace audiotest {

AudioHome::AudioHome() {
    platform::headless::HeadlessBackend::Options options;
    options.home = home.path();
    options.bundle = bundle.path;
    backend = std::make_unique<platform::headless::HeadlessBackend>(options);
    previous = platform::setBackend(backend.get());
    RK::initSearchPaths();
    audio = std::make_unique<LoopbackAudio>();
}

AudioHome::~AudioHome() {
    // Audio closes first, while the backend it was opened under is still installed.
    audio.reset();
    platform::setBackend(previous);
    backend.reset();
}

std::string AudioHome::documentsFile(const std::string& name) const {
    return backend->directories().documents() + "/" + name;
}

std::string AudioHome::cachesFile(const std::string& name) const {
    return backend->directories().caches() + "/" + name;
}

}  // namespace audiotest
