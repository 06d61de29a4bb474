// A whole look of the demo avatar (twenty textures, the model, the motion
// index and its six motions) loaded through avatar::PartLoader against the
// demo server on 127.0.0.1: once from an empty disk cache (every file over
// HTTP, each written to the cache) and once from the warm cache (every file
// read back, its use stamp set). The cache is what makes a page's second
// visit cheap, so the warm load should cost a small part of the cold one.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "avatar/Look.h"
#include "avatar/PartLoader.h"
#include "avatar/PartRequests.h"
#include "platform/headless/TemporaryHome.h"
#include "tools/demo-server/DemoServer.h"

namespace {

constexpr int kRuns = 31;
constexpr std::size_t kLookFiles = 20 + 1 + 1 + 6;

using Clock = std::chrono::steady_clock;

// Every part key of the demo catalogue present (each has looks 1 and 2).
avatar::Look demoLook() {
    avatar::Look look = avatar::initialLook();
    const std::pair<const char*, int> parts[] = {
        {"Trophy", 1},   {"Front", 2},    {"Body", 1},       {"BodyAcc1", 1}, {"BodyAcc2", 2}, {"HairAcc1", 2},
        {"HairAcc2", 1}, {"FaceAcc1", 1}, {"FaceAcc2", 2},   {"BackAcc1", 2}, {"BackAcc2", 1}, {"Background", 1},
        {"Hair", 2},     {"Face", 1},     {"Skin", 2},       {"Height", 1},   {"Group", 2},    {"Pose", 1}};
    for (const auto& [key, value] : parts) look[key] = value;
    return look;
}

// One loader's deliveries, waited for from the main thread.
class Outcomes {
public:
    void add(avatar::LoadOutcome outcome) {
        std::lock_guard<std::mutex> lock(mutex_);
        last_ = std::move(outcome);
        arrived_.notify_all();
    }
    std::optional<avatar::LoadOutcome> take(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [&] { return last_.has_value(); })) return std::nullopt;
        auto out = std::move(last_);
        last_.reset();
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<avatar::LoadOutcome> last_;
};

struct Timing {
    double ms = -1;  // negative: the load failed
    std::size_t fromCache = 0;
};

// One load of the look, from the call to the delivery. The view keeps one
// loader for its life, so its worker is already running.
Timing timeLoad(avatar::PartLoader& loader, Outcomes& outcomes, const std::vector<avatar::PartRequest>& requests) {
    const auto start = Clock::now();
    loader.load({requests, avatar::TimeoutMode::Short, std::nullopt});
    auto outcome = outcomes.take(std::chrono::seconds(60));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!outcome || outcome->loadResult != 1 || outcome->files.size() != kLookFiles) return {};
    Timing t{ms, 0};
    for (const auto& f : outcome->files) {
        if (!f.ok) return {};
        if (f.fromCache) ++t.fromCache;
    }
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void emptyDirectory(const std::string& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

}  // namespace

int main() {
    demoserver::Options options;
    options.contentDir = PELORA_DEMO_CONTENT_DIR;
    demoserver::DemoServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "avatar_load: cannot start the demo server\n");
        return 1;
    }
    platform::headless::TemporaryHome home;
    avatar::LoaderSettings settings;
    settings.cacheDirectory = home.path() + "/Library/Caches/mesh2d/resource";
    settings.applicationBase = avatar::applicationBase("127.0.0.1:" + std::to_string(server.port()));
    const auto requests = avatar::changeParts({}, demoLook(), settings.applicationBase).requests;

    Outcomes outcomes;
    avatar::PartLoader loader(settings, [&outcomes](avatar::LoadOutcome o) { outcomes.add(std::move(o)); });

    // One of each first, so that the server's files and the page cache are warm.
    emptyDirectory(settings.cacheDirectory);
    if (timeLoad(loader, outcomes, requests).ms < 0 || timeLoad(loader, outcomes, requests).ms < 0) {
        std::fprintf(stderr, "avatar_load: the warm-up loads failed\n");
        return 1;
    }
    std::vector<double> cold, warm;
    for (int i = 0; i < kRuns; ++i) {  // alternated so that drift hits both alike
        // The worker is idle between loads, so the cache can go from under it.
        emptyDirectory(settings.cacheDirectory);
        const Timing c = timeLoad(loader, outcomes, requests);
        const Timing w = timeLoad(loader, outcomes, requests);
        if (c.ms < 0 || w.ms < 0 || c.fromCache != 0 || w.fromCache != kLookFiles) {
            std::fprintf(stderr, "avatar_load: run %d did not load the look as expected\n", i);
            return 1;
        }
        cold.push_back(c.ms);
        warm.push_back(w.ms);
    }
    const double coldMs = median(cold), warmMs = median(warm);
    std::printf("avatar_load: %d runs of a %zu-file look through PartLoader, medians\n", kRuns, kLookFiles);
    std::printf("  cold disk cache (HTTP from 127.0.0.1): %8.2f ms\n", coldMs);
    std::printf("  warm disk cache                      : %8.2f ms\n", warmMs);
    std::printf("RESULT avatar_warm_load_ms %.2f ms\n", warmMs);
    std::printf("RESULT avatar_warm_vs_cold %.3f x\n", warmMs / coldMs);
    return 0;
}
