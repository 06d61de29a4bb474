#pragma once
// The demo server on 127.0.0.1, a fresh app home and loaders that collect
// what they deliver, for the tests of the avatar's background loading.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "avatar/DiskCache.h"
#include "avatar/PartLoader.h"
#include "foundation/HttpClient.h"
#include "tests/avatar/HeadlessHome.h"
#include "tests/avatar/LookFixtures.h"
#include "tools/demo-server/DemoServer.h"

namespace avatartest {

// A look of the demo catalogue with every part present: twenty textures, a
// model and a motion index naming six motions.
inline avatar::Look demoLook() {
    return lookWith({{"Trophy", 1},     {"Front", 2},     {"Body", 1},     {"BodyAcc1", 1}, {"BodyAcc2", 2},
                     {"HairAcc1", 2},   {"HairAcc2", 1},  {"FaceAcc1", 1}, {"FaceAcc2", 2}, {"BackAcc1", 2},
                     {"BackAcc2", 1},   {"Background", 1}, {"Hair", 2},    {"Face", 1},     {"Skin", 2},
                     {"Height", 1},     {"Group", 2},     {"Pose", 1}});
}
inline constexpr std::size_t kDemoLookFiles = 20 + 1 + 1 + 6;
inline const char* const kUserAgent = "PeloraTest/avatar";

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        base_ = avatar::applicationBase("127.0.0.1:" + std::to_string(server_.port()));
        savedUserAgent_ = RK::HttpClient::shared().defaultUserAgent();
        RK::HttpClient::shared().setDefaultUserAgent(kUserAgent);
    }
    void TearDown() override { RK::HttpClient::shared().setDefaultUserAgent(savedUserAgent_); }

    // The short timeout is one second here, so that a silent server costs
    // a second per file rather than the usual fifteen.
    avatar::LoaderSettings settings(const std::string& base) const {
        avatar::LoaderSettings s;
        s.cacheDirectory = avatar::cacheDirectory();
        s.applicationBase = base;
        s.shortTimeout = std::chrono::seconds(1);
        return s;
    }
    std::unique_ptr<avatar::PartLoader> makeLoader(const std::string& base) {
        return std::make_unique<avatar::PartLoader>(settings(base), [this](avatar::LoadOutcome outcome) {
            std::lock_guard<std::mutex> lock(mutex_);
            outcomes_.push_back(std::move(outcome));
            arrived_.notify_all();
        });
    }
    std::unique_ptr<avatar::PartLoader> makeLoader() { return makeLoader(base_); }

    // Every outcome delivered so far, once there are at least `count`
    // (an empty list when they do not come in time).
    std::vector<avatar::LoadOutcome> waitFor(std::size_t count,
                                             std::chrono::seconds limit = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [&] { return outcomes_.size() >= count; })) return {};
        return outcomes_;
    }
    std::size_t delivered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return outcomes_.size();
    }
    std::vector<avatar::PartRequest> requestsFor(const avatar::Look& look, const std::string& base) const {
        return avatar::changeParts({}, look, base).requests;
    }
    std::vector<avatar::PartRequest> requestsFor(const avatar::Look& look) const { return requestsFor(look, base_); }

    static demoserver::Options serverOptions() {
        demoserver::Options o;
        o.contentDir = PELORA_DEMO_CONTENT_DIR;
        return o;
    }

    HeadlessHome home_;
    demoserver::DemoServer server_{serverOptions()};
    std::string base_;

private:
    std::string savedUserAgent_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<avatar::LoadOutcome> outcomes_;
};

}  // namespace avatartest
