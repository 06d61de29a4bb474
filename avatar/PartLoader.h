#pragma once
// The avatar's background loading. Each load takes a copy of the requests a
// look change made and, on the loader's one worker thread, fetches the
// files strictly one after another (the motion index's motion files right
// after it), expires and trims the disk cache, and hands everything back as
// one LoadOutcome through the delivery function. Loads run and are
// delivered in the order they were asked for; the worker writes nothing but
// the cache directory, so overlapping loads cannot disturb each other or
// the view.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "avatar/CacheFiles.h"
#include "avatar/LoadOutcome.h"
#include "avatar/PartFetch.h"
#include "avatar/PartRequests.h"
#include "foundation/HttpRequest.h"

namespace avatar {

// The page switches between the two with its "timeout" key.
enum class TimeoutMode { Short = 0, Long = 1 };

struct LoaderSettings {
    std::string cacheDirectory;   // usually cacheDirectory(); empty: no disk cache
    std::string applicationBase;  // "http://" + the application host
    std::string userAgent;        // empty: the HTTP client's default user agent
    // The short mode is the usual one. Waiting for ever on a silent server
    // would leave the avatar loading with no way out for the page, so it is
    // bounded: 15 seconds is ample for a part file of a few hundred KB on a
    // slow mobile link, and short enough that the page soon hears of the
    // failure and can retry with the long mode.
    std::chrono::seconds shortTimeout{15};
    std::chrono::seconds longTimeout{60};
    std::uint64_t cacheLimit = kCacheLimitBytes;
};

struct LoadOrder {
    std::vector<PartRequest> requests;  // from changeParts, in its order
    TimeoutMode timeoutMode = TimeoutMode::Short;
    // A page's "cache_date": cache entries last used before it are deleted
    // before anything is fetched.
    std::optional<CacheClock::time_point> expireBefore;
};

class PartLoader {
public:
    // Called on the worker thread, once per load, in load order; the
    // receiver posts the outcome to the main thread. Never called after the
    // loader is gone, nor for a load the destruction cut short.
    using Delivery = std::function<void(LoadOutcome)>;

    PartLoader(LoaderSettings settings, Delivery deliver);
    // Stops a transfer in flight, drops loads not yet done and joins the worker.
    ~PartLoader();
    PartLoader(const PartLoader&) = delete;
    PartLoader& operator=(const PartLoader&) = delete;

    // Queues a load; returns its ticket (1, 2, ...), found again in its outcome.
    std::uint64_t load(LoadOrder order);
    // Queues an expiry on its own, for a page's "cache_date" that comes
    // without a load; it runs between the loads queued before and after it
    // and delivers nothing.
    void expire(CacheClock::time_point before);
    // Queues a trim of the disk cache to `limit` bytes (a page's "cache:"),
    // on the worker like every other use of the directory; delivers nothing.
    void trim(std::uint64_t limit);

private:
    struct Job {
        std::uint64_t ticket;  // 0: cache upkeep on its own (expiry or trim)
        LoadOrder order;
        std::optional<std::uint64_t> trimTo;
    };

    void queueUpkeep(Job job);
    void upkeep(const Job& job) const;

    void run();
    LoadOutcome perform(const Job& job) const;
    // Fetches the files the index names, right after it; false when one timed out.
    bool fetchMotions(const MotionIndex& index, const std::string& base, const FetchSettings& fetch,
                      LoadOutcome& outcome) const;
    bool stopping() const;

    const LoaderSettings settings_;
    const Delivery deliver_;
    const std::shared_ptr<std::atomic<bool>> cancel_;
    mutable std::mutex mutex_;  // guards jobs_, nextTicket_ and stop_
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::uint64_t nextTicket_ = 1;
    bool stop_ = false;
    std::thread worker_;  // last: started once everything above exists
};

}  // namespace avatar
