// Arbitrary bytes as a page's run of "mesh2d" actions, one per line,
// "action?key=value&...", played on a real avatar view whose part host
// refuses every connection. Invariants checked: every load that starts also
// ends, and once they have the model is unlocked (a "timeout" key locks
// only until the load in flight, or the next, ends); enable, page and
// loadResult stay 0 or 1; the state file holds the view's enable.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "avatar/EAGLView.h"
#include "avatar/StateFile.h"
#include "platform/Backend.h"
#include "platform/GLContext.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/TemporaryHome.h"

namespace {

constexpr std::size_t kMaxActions = 24;

// The bridge's split: at "&", then at "="; the key is the first piece and
// the value the last.
avatar::Query queryOf(std::string_view text) {
    avatar::Query query;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t amp = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, amp - start);
        const std::size_t first = pair.find('='), last = pair.rfind('=');
        if (first == std::string_view::npos) query[std::string(pair)] = std::string(pair);
        else query[std::string(pair.substr(0, first))] = std::string(pair.substr(last + 1));
        start = amp + 1;
    }
    return query;
}

struct Reports final : avatar::EAGLViewDelegate {
    void mesh2dDidStartLoad() override { ++started; }
    void mesh2dDidFinishLoad() override { ++finished; }
    int started = 0;
    int finished = 0;
};

struct Process {
    Process() : backend(home.path()) {
        platform::setLogSink([](std::string_view) {});
        platform::setBackend(&backend);
    }
    platform::headless::TemporaryHome home;
    platform::headless::HeadlessBackend backend;
};

std::unique_ptr<avatar::EAGLView> makeView(Process& process) {
    avatar::EAGLViewSettings settings;
    settings.loader.cacheDirectory = process.home.path() + "/cache";
    settings.loader.applicationBase = "http://127.0.0.1:1";  // nothing listens there
    settings.loader.shortTimeout = std::chrono::seconds(1);
    settings.loader.longTimeout = std::chrono::seconds(1);
    settings.statePath = process.home.path() + "/state.txt";
    settings.machine = "iPhone5,2";
    return avatar::EAGLView::create({0, 0, 32, 48}, platform::createOffscreenGLContext(32, 48), std::move(settings),
                                    process.backend.mainLoop());
}

void play(avatar::EAGLView& view, std::string_view line) {
    const std::size_t mark = line.find('?');
    const std::string_view action = line.substr(0, mark);
    const avatar::Query query = queryOf(mark == std::string_view::npos ? std::string_view() : line.substr(mark + 1));
    if (action == "load") view.load(query);
    else if (action == "change") view.change(query);
    else if (action == "motion") view.motion(query);
    else if (action == "switchState") view.switchState(query);
    else if (action == "cache") view.cache(query);
    else if (action == "pause") view.pause();
    else if (action == "resume") view.resume();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static Process process;
    std::unique_ptr<avatar::EAGLView> view = makeView(process);
    if (!view) return 0;
    Reports reports;
    view->setDelegate(&reports);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t n = 0; n < kMaxActions && start <= text.size(); ++n) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        play(*view, text.substr(start, end - start));
        start = end + 1;
    }
    const int expected = reports.started;
    process.backend.mainLoop().runUntil([&] { return reports.finished >= expected; }, std::chrono::seconds(30));
    if (reports.finished != reports.started) std::abort();
    if (reports.started > 0 && view->isLocked()) std::abort();
    if (view->enable() != 0 && view->enable() != 1) std::abort();
    if (view->loadResult() != 0 && view->loadResult() != 1) std::abort();
    if (view->page() != 0 && view->page() != 1) std::abort();
    if (avatar::readStateFile(process.home.path() + "/state.txt") != view->enable()) std::abort();
    view->pause();
    view.reset();
    return 0;
}
