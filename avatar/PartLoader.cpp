/*
 * Runs loads and cache upkeep on one worker thread, fed by a mutex-guarded job queue. load and the
 * upkeep calls append jobs and wake the worker; run takes them in order, treats ticket 0 as upkeep
 * and delivers every other job's LoadOutcome. perform fetches each request through fetchPart,
 * follows a motion index with its motion files and then trims the cache. The destructor sets
 * stop_, clears the queue, raises the shared cancel flag and joins the worker, so no delivery
 * follows destruction.
 */
#include "avatar/PartLoader.h"

#include <optional>
#include <utility>

#include "platform/Log.h"

namespace avatar {

// worker_ is constructed last, so run never sees members that are not built yet.
PartLoader::PartLoader(LoaderSettings settings, Delivery deliver)
    : settings_(std::move(settings)),
      deliver_(std::move(deliver)),
      cancel_(std::make_shared<std::atomic<bool>>(false)),
      worker_([this] { run(); }) {}

PartLoader::~PartLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Dropping queued jobs here means they are neither performed nor delivered.
        jobs_.clear();
    }
    // The flag is shared with every in-flight HTTP request, so setting it aborts the current
    // transfer instead of waiting out its timeout.
    cancel_->store(true);
    wake_.notify_all();
    // Joining before the members go away keeps run from touching a destroyed mutex or queue.
    worker_.join();
}

std::uint64_t PartLoader::load(LoadOrder order) {
    std::uint64_t ticket = 0;
    {
        // Tickets are taken where the job is queued, so that their order is
        // the order of delivery.
        std::lock_guard<std::mutex> lock(mutex_);
        // Tickets start at 1, which leaves 0 free to mark upkeep jobs.
        ticket = nextTicket_++;
        jobs_.push_back({ticket, std::move(order), std::nullopt});
    }
    wake_.notify_one();
    return ticket;
}

void PartLoader::expire(CacheClock::time_point before) {
    LoadOrder order;
    order.expireBefore = before;
    // Only expireBefore is set, so upkeep does nothing but the expiry.
    queueUpkeep({0, std::move(order), std::nullopt});
}

void PartLoader::trim(std::uint64_t limit) { queueUpkeep({0, LoadOrder{}, limit}); }

void PartLoader::queueUpkeep(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PartLoader::upkeep(const Job& job) const {
    // Without a cache directory, upkeep jobs are consumed without effect.
    if (settings_.cacheDirectory.empty()) return;
    if (job.order.expireBefore) expireCache(settings_.cacheDirectory, *job.order.expireBefore);
    if (job.trimTo) trimCache(settings_.cacheDirectory, *job.trimTo);
}

bool PartLoader::stopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stop_;
}

void PartLoader::run() {
    while (true) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate protects against spurious wakeups, and stop_ wins over pending jobs.
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job.ticket == 0) {
            upkeep(job);
            continue;
        }
        LoadOutcome outcome = perform(job);
        // A load cut short by the destruction is incomplete: nobody is
        // left to apply it.
        if (stopping()) return;
        deliver_(std::move(outcome));
    }
}

LoadOutcome PartLoader::perform(const Job& job) const {
    LoadOutcome outcome;
    outcome.ticket = job.ticket;
    const LoadOrder& order = job.order;
    // Expiring before any fetch keeps entries older than the date from being served from the cache
    // in this same load.
    if (order.expireBefore && !settings_.cacheDirectory.empty())
        outcome.expired = expireCache(settings_.cacheDirectory, *order.expireBefore);
    const FetchSettings fetch{settings_.cacheDirectory, settings_.applicationBase, settings_.userAgent,
                              order.timeoutMode == TimeoutMode::Long ? settings_.longTimeout : settings_.shortTimeout,
                              cancel_};
    bool failed = false;
    for (const PartRequest& request : order.requests) {
        // A partial outcome returned here is discarded by run, which checks stopping again.
        if (stopping()) return outcome;
        FetchedFile file = fetchPart(request.number, request.url, fetch);
        // A timed-out file leaves no record in the outcome, while a refused one is still recorded
        // with ok false.
        if (file.timedOut) {
            failed = true;
            continue;
        }
        std::optional<MotionIndex> index;
        if (request.number == kMotionIndexNumber)
            index = file.ok ? parseMotionIndex(file.bytes, file.url) : MotionIndex{};
        // The base is taken before the file is moved into the outcome.
        const std::string base = motionBaseUrl(file.url);
        outcome.files.push_back(std::move(file));
        if (index && !fetchMotions(*index, base, fetch, outcome)) failed = true;
    }
    // 1 means every file answered; 0 means at least one timed out, and the requested paths are to
    // be forgotten.
    outcome.loadResult = failed ? 0 : 1;
    outcome.forgetRequestedPaths = failed;
    if (failed) platform::log("avatar: load %llu timed out; the next change asks for every part again",
                              static_cast<unsigned long long>(job.ticket));
    // Every load ends with a trim to the configured limit, after its own files were written.
    if (!settings_.cacheDirectory.empty()) outcome.trim = trimCache(settings_.cacheDirectory, settings_.cacheLimit);
    return outcome;
}

bool PartLoader::fetchMotions(const MotionIndex& index, const std::string& base, const FetchSettings& fetch,
                              LoadOutcome& outcome) const {
    // emplace replaces any set from an earlier index in the same load, so the last index fetched
    // wins.
    MotionSet& motions = outcome.motions.emplace();
    motions.emotions = index.emotions;
    bool complete = true;
    // number advances only for files that did not time out; for example, if the second of three
    // files times out, the first gets 2000 and the third 2001.
    int number = kFirstMotionFileNumber;
    for (const MotionFile& motion : index.motions) {
        if (stopping()) return complete;
        FetchedFile file = fetchPart(number, base + "/" + motion.file, fetch);
        file.motionId = motion.id;
        if (file.timedOut) {
            complete = false;
            continue;
        }
        // A motion the server refused stays out of the set, so that nothing
        // takes its missing bytes for a motion.
        if (file.ok) motions.files[motion.id] = std::move(file.bytes);
        // The bytes already live in motions.files, so the record keeps only its number, URL,
        // status and id.
        file.bytes.clear();
        outcome.files.push_back(std::move(file));
        ++number;
    }
    return complete;
}

}  // namespace avatar
