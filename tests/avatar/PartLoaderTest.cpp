// The avatar's background loading against the demo server: what a load
// fetches, what the disk cache then serves, 404s, timeouts and dead
// servers, expiry and trimming, overlapping loads and a loader that goes
// while it works.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/avatar/LoaderFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using avatar::LoadOutcome;
using avatar::TimeoutMode;
using avatartest::demoLook;
using avatartest::kDemoLookFiles;
using avatartest::lookWith;

// The error_code overload is used, so a missing cache directory gives an empty set instead of
// throwing.
std::set<std::string> cacheNames() {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(avatar::cacheDirectory(), error))
        names.insert(e.path().filename().string());
    return names;
}

// Defaults to a short timeout and no cache expiry.
avatar::LoadOrder orderOf(std::vector<avatar::PartRequest> requests, TimeoutMode mode = TimeoutMode::Short,
                          std::optional<avatar::CacheClock::time_point> expireBefore = std::nullopt) {
    return {std::move(requests), mode, expireBefore};
}

// File numbers in the order the outcome delivered them.
std::vector<int> numbersOf(const LoadOutcome& outcome) {
    std::vector<int> numbers;
    for (const auto& f : outcome.files) numbers.push_back(f.number);
    return numbers;
}

// A loopback port that takes connections (the kernel's backlog) and never
// answers, or, closed, one that refuses them.
class Socket {
public:
    // The port stays zero in the address, so bind lets the kernel pick a free loopback port, which
    // getsockname then reads back. A listening socket completes connections in its backlog of 8
    // but never accepts or answers them. Otherwise the socket is closed at once, so connections to
    // that port are refused.
    explicit Socket(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) ::listen(fd_, 8);
        else ::close(std::exchange(fd_, -1));
    }
    // After the closed case fd_ is -1, so nothing is closed twice.
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The base URL a loader uses for this port.
    std::string base() const { return avatar::applicationBase("127.0.0.1:" + std::to_string(port_)); }

private:
    int fd_;
    int port_ = 0;
};

// Each test gets base_, server_, home_, makeLoader, waitFor, requestsFor and delivered from
// LoaderFixture.
class AvatarLoader : public avatartest::LoaderFixture {};

TEST_F(AvatarLoader, AFirstLoadFetchesEveryPartOnceAndTheCacheServesItFromThenOn) {
    // An empty set of already-requested paths makes changeParts request every present part of the
    // demo look.
    const avatar::PartChange change = avatar::changeParts({}, demoLook(), base_);
    auto loader = makeLoader();
    loader->load(orderOf(change.requests));
    const std::vector<LoadOutcome> first = waitFor(1);
    ASSERT_EQ(first.size(), 1u);
    const LoadOutcome& fetched = first[0];
    EXPECT_EQ(fetched.loadResult, 1);
    EXPECT_FALSE(fetched.forgetRequestedPaths);
    std::vector<int> expected;
    // Expected order: texture slots 0–19, model 1000, motion index 3000, then motion files from
    // 2000 up.
    for (int n = 0; n < 20; ++n) expected.push_back(n);
    for (int n : {1000, 3000, 2000, 2001, 2002, 2003, 2004, 2005}) expected.push_back(n);
    EXPECT_EQ(numbersOf(fetched), expected);
    for (const auto& f : fetched.files) {
        EXPECT_TRUE(f.ok && !f.fromCache && !f.timedOut) << f.url;
        // Motion files (2000–2999) deliver empty bytes and every other file carries bytes; the
        // motion text shows up in motions instead, as the "PARAM_" check below shows.
        EXPECT_EQ(f.bytes.empty(), f.number >= 2000 && f.number < 3000) << f.url;
    }
    ASSERT_TRUE(fetched.motions);
    EXPECT_EQ(fetched.motions->files.size(), 6u);
    EXPECT_NE(fetched.motions->files.at("idle").find("PARAM_"), std::string::npos);
    EXPECT_EQ(fetched.motions->emotions.at("1"), std::vector<std::string>{"idle:0:1"});
    const std::vector<std::string> log = server_.requestLog();
    // One request per file proves nothing was fetched twice, and each request carries kUserAgent.
    ASSERT_EQ(log.size(), kDemoLookFiles);
    for (const auto& line : log) EXPECT_NE(line.find(avatartest::kUserAgent), std::string::npos) << line;
    // The cache sits under the app home given by the fixture.
    EXPECT_EQ(avatar::cacheDirectory(), home_.path() + "/Library/Caches/mesh2d/resource");
    EXPECT_EQ(cacheNames().size(), kDemoLookFiles);

    // The same look again asks for nothing, and a load of nothing succeeds.
    const avatar::PartChange again = avatar::changeParts(change.requested, demoLook(), base_);
    loader->load(orderOf(again.requests));
    // waitFor takes the total number of outcomes so far, not the number of new ones.
    ASSERT_EQ(waitFor(2).size(), 2u);
    EXPECT_EQ(waitFor(2)[1].loadResult, 1);
    EXPECT_TRUE(waitFor(2)[1].files.empty());

    // A new loader on the same app home, as after a restart, finds every
    // part on disk.
    loader = makeLoader();
    loader->load(orderOf(change.requests));
    const std::vector<LoadOutcome> all = waitFor(3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].loadResult, 1);
    ASSERT_EQ(all[2].files.size(), kDemoLookFiles);
    for (std::size_t i = 0; i < kDemoLookFiles; ++i) {
        EXPECT_TRUE(all[2].files[i].fromCache) << all[2].files[i].url;
        EXPECT_EQ(all[2].files[i].bytes, fetched.files[i].bytes) << all[2].files[i].url;
    }
    EXPECT_EQ(all[2].motions->files, fetched.motions->files);
    EXPECT_EQ(server_.requestLog().size(), kDemoLookFiles);
}

// A 404 still ends the load with result 1. The refused file arrives with ok false and empty bytes.
// Refusing nod.mtn leaves 5 motions. Refusing the index drops all six motion files and delivers an
// empty motion set. The refused file is never cached, so the cache holds one fewer than were
// delivered.
TEST_F(AvatarLoader, AFileTheServerRefusesComesBackEmptyAndTheLoadSucceeds) {
    const struct {
        const char* path;
        int number;                   // of the refused file
        std::size_t files;            // delivered, the refused one included
        std::size_t motions;          // motion files in the set
    } cases[] = {
        {"/img/mesh2d/hair/front/2_f.png", 6, kDemoLookFiles, 6},  // an empty texture slot
        {"/img/mesh2d/mtn/0001/nod.mtn", -1, kDemoLookFiles, 5},   // a motion left out of the set
        // No index: no motion files, and the view's motions are replaced by none.
        {"/img/mesh2d/mtn/0001/0001_motion.json", 3000, kDemoLookFiles - 6, 0},
    };
    std::size_t count = 0;
    for (const auto& c : cases) {
        // The cache is wiped and the server steering cleared, so each case fetches everything anew
        // with only its own 404.
        fs::remove_all(avatar::cacheDirectory());
        server_.clearSteering();
        server_.setStatus(c.path, 404);
        auto loader = makeLoader();
        loader->load(orderOf(requestsFor(demoLook())));
        // count keeps growing because outcomes accumulate across the loaders made in this loop.
        const std::vector<LoadOutcome> outcomes = waitFor(++count);
        ASSERT_EQ(outcomes.size(), count) << c.path;
        const LoadOutcome& outcome = outcomes.back();
        EXPECT_EQ(outcome.loadResult, 1) << c.path;
        ASSERT_EQ(outcome.files.size(), c.files) << c.path;
        for (const auto& f : outcome.files) {
            // The refused file is found by URL suffix.
            const bool refused = f.url.ends_with(c.path);
            EXPECT_EQ(f.ok, !refused) << f.url;
            EXPECT_FALSE(f.timedOut) << f.url;
            if (refused) {
                EXPECT_TRUE(f.bytes.empty());
                // A number of -1 skips the number check, for a file that has no fixed number.
                EXPECT_TRUE(c.number < 0 || f.number == c.number) << f.number;
            }
        }
        ASSERT_TRUE(outcome.motions) << c.path;
        EXPECT_EQ(outcome.motions->files.size(), c.motions) << c.path;
        EXPECT_EQ(cacheNames().size(), c.files - 1) << c.path;
    }
}

// A 2 s delay on one texture: in Short mode that file is dropped and the load fails with result 0.
// In Long mode the load waits and succeeds. Silent is a listening socket that never answers, and
// Dead is a closed port. Every failure sets forgetRequestedPaths, and every case must end within 8
// s.
TEST_F(AvatarLoader, ASlowSilentOrDeadServerEndsTheLoadAsFailed) {
    enum Server { Slow, Silent, Dead };
    const struct {
        Server server;
        TimeoutMode mode;
        int loadResult;
        std::size_t files;  // delivered
    } cases[] = {
        {Slow, TimeoutMode::Short, 0, kDemoLookFiles - 1},  // the slow texture is left out, the rest arrive
        {Slow, TimeoutMode::Long, 1, kDemoLookFiles},
        {Silent, TimeoutMode::Short, 0, 0},
        {Dead, TimeoutMode::Short, 0, 0},
    };
    std::size_t count = 0;
    for (const auto& c : cases) {
        fs::remove_all(avatar::cacheDirectory());
        server_.setDelay("/img/mesh2d/hair/front/2_f.png", c.server == Slow ? 2000 : 0);
        // Built in every case, but only used when the server is not Slow.
        const Socket socket(c.server == Silent);
        const std::string base = c.server == Slow ? base_ : socket.base();
        // Away from the demo server a single part keeps the silent case to a second.
        const auto requests = c.server == Slow ? requestsFor(demoLook()) : requestsFor(lookWith({{"Background", 1}}), base);
        auto loader = makeLoader(base);
        const auto start = std::chrono::steady_clock::now();
        loader->load(orderOf(requests, c.mode));
        const std::vector<LoadOutcome> outcomes = waitFor(++count);
        ASSERT_EQ(outcomes.size(), count) << c.server;
        const LoadOutcome& outcome = outcomes.back();
        EXPECT_EQ(outcome.loadResult, c.loadResult) << c.server;
        // Whatever is delivered arrived whole: the files left out are simply missing, never
        // flagged as failed.
        EXPECT_EQ(outcome.forgetRequestedPaths, c.loadResult == 0) << c.server;
        EXPECT_EQ(outcome.files.size(), c.files) << c.server;
        for (const auto& f : outcome.files) EXPECT_TRUE(f.ok) << f.url;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 8s) << c.server;
    }
}

TEST_F(AvatarLoader, ACacheDateLaterThanEveryFileEmptiesTheCache) {
    auto loader = makeLoader();
    const auto requests = requestsFor(demoLook());
    loader->load(orderOf(requests));
    ASSERT_EQ(waitFor(1).size(), 1u);
    ASSERT_EQ(cacheNames().size(), kDemoLookFiles);
    // An empty load with expireBefore an hour ahead counts every cached file as older, so all
    // kDemoLookFiles are expired and the cache is emptied.
    loader->load(orderOf({}, TimeoutMode::Short, avatar::CacheClock::now() + 1h));
    const std::vector<LoadOutcome> outcomes = waitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1].expired, static_cast<int>(kDemoLookFiles));
    EXPECT_TRUE(cacheNames().empty());
    // What expired comes from the server again.
    loader->load(orderOf(requests));
    ASSERT_EQ(waitFor(3).size(), 3u);
    // Refetching doubles the server's count, proving nothing came from the cache.
    EXPECT_EQ(server_.requestLog().size(), 2 * kDemoLookFiles);

    // An expiry without a load delivers nothing, and runs before the load
    // queued after it, which then finds nothing on disk.
    loader->expire(avatar::CacheClock::now() + 1h);
    loader->load(orderOf(requests));
    const std::vector<LoadOutcome> last = waitFor(4);
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last[3].expired, 0);
    for (const auto& f : last[3].files) EXPECT_FALSE(f.fromCache) << f.url;
    EXPECT_EQ(server_.requestLog().size(), 3 * kDemoLookFiles);
}

// Three 3 MB files written 3 h, 2 h and 1 h ago as bg_1.png, x1 and x2. The trim removes two and
// keeps 3,000,000 bytes. With no load the newest file, x2, survives. Loading the background serves
// bg_1.png from the cache, which makes it the most recently used file, so it is kept instead. The
// server is never asked.
TEST_F(AvatarLoader, TrimmingAfterALoadKeepsTheMostRecentlyUsedFile) {
    // Three 3 MB files; the oldest is the background picture of the look.
    const auto now = fs::file_time_type::clock::now();
    const struct {
        bool useBackground;
        const char* kept;
    } cases[] = {{false, "x2"}, {true, "bg_1.png"}};
    std::size_t count = 0;
    for (const auto& c : cases) {
        // create_directories returns false when the directory already exists, hence the
        // is_directory fallback.
        ASSERT_TRUE(fs::create_directories(avatar::cacheDirectory()) || fs::is_directory(avatar::cacheDirectory()));
        const char* names[] = {"bg_1.png", "x1", "x2"};
        for (int i = 0; i < 3; ++i) {
            const std::string path = avatar::cacheDirectory() + "/" + names[i];
            std::ofstream(path, std::ios::binary) << std::string(3'000'000, 'x');
            fs::last_write_time(path, now - std::chrono::hours(3 - i));
        }
        auto loader = makeLoader();
        loader->load(orderOf(c.useBackground ? requestsFor(lookWith({{"Background", 1}})) : std::vector<avatar::PartRequest>{}));
        const std::vector<LoadOutcome> outcomes = waitFor(++count);
        ASSERT_EQ(outcomes.size(), count);
        EXPECT_EQ(outcomes.back().trim.removed, 2) << c.kept;
        EXPECT_EQ(outcomes.back().trim.keptBytes, 3'000'000u) << c.kept;
        EXPECT_EQ(cacheNames(), std::set<std::string>{c.kept});
        if (c.useBackground) {
            EXPECT_TRUE(outcomes.back().files.at(0).fromCache);
        }
        fs::remove_all(avatar::cacheDirectory());
    }
    EXPECT_TRUE(server_.requestLog().empty());
}

TEST_F(AvatarLoader, OverlappingLoadsArriveInOrderEachWithItsOwnFiles) {
    const avatar::PartChange first = avatar::changeParts({}, demoLook(), base_);
    // The second change is computed from the first's requested paths before either load runs, so
    // it asks only for the new hair (6, 11), the model (1000), the index (3000) and six motion
    // files.
    const avatar::PartChange second =
        avatar::changeParts(first.requested, lookWith({{"Hair", 1}, {"Pose", 2}}, demoLook()), base_);
    auto loader = makeLoader();
    const std::uint64_t a = loader->load(orderOf(first.requests));
    const std::uint64_t b = loader->load(orderOf(second.requests));
    const std::vector<LoadOutcome> outcomes = waitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    // Outcomes arrive in queue order, each tagged with the ticket its load returned.
    EXPECT_EQ(outcomes[0].ticket, a);
    EXPECT_EQ(outcomes[1].ticket, b);
    const std::vector<int> numbers = numbersOf(outcomes[1]);
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 4), (std::vector<int>{6, 11, 1000, 3000}));
    EXPECT_EQ(outcomes[0].files.size(), kDemoLookFiles);
    EXPECT_EQ(outcomes[1].files.size(), 4u + 6u);
    for (const auto& o : outcomes) EXPECT_EQ(o.loadResult, 1);
    EXPECT_EQ(outcomes[1].files[0].url, base_ + "/img/mesh2d/hair/front/1_f.png");
}

TEST_F(AvatarLoader, ALoaderThatGoesMidLoadStopsAtOnceAndDeliversNothing) {
    // A 2 s delay on the trophy keeps the first, Long-mode load busy. The second load is still
    // queued when, after 200 ms, the loader is destroyed. Destruction must return within 1.5 s,
    // before the delay ends, and no outcome may be delivered.
    server_.setDelay("/img/mesh2d/trophy/1.png", 2000);
    auto loader = makeLoader();
    loader->load(orderOf(requestsFor(demoLook()), TimeoutMode::Long));
    loader->load(orderOf(requestsFor(demoLook())));
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    loader.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(delivered(), 0u);
}

}  // namespace
