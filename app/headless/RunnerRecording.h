#pragma once
// What the scenario runner records besides the page's own effects: the
// journal every output line goes through, and a headless backend whose
// settings writes and tracker calls are journalled as they happen.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/ScenarioRunner.h"
#include "platform/headless/HeadlessBackend.h"

namespace app::headless {

// A setting's value as the journal prints it.
std::string formatValue(const platform::PrefValue& value);
// Lines from other threads are written as they come, without a poll, which
// would touch the main thread's objects.
bool onMainThread();
// Log lines of the app shell; the backend's own lines (paths of the home,
// fetch details) would make the output differ run to run.
bool isShellLine(std::string_view line);

// Every line goes through here, so the polled effects (scripts, loads, opens,
// alerts) come out before the event that follows them.
class Journal {
public:
    explicit Journal(std::ostream& out) : out_(out) {}
    void setPoll(std::function<void()> poll) { poll_ = std::move(poll); }
    void emit(const std::string& line, bool mayPoll) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (mayPoll && poll_ && !polling_) {
            polling_ = true;
            poll_();
            polling_ = false;
        }
        out_ << line << '\n';
        out_.flush();
    }

private:
    std::ostream& out_;
    std::recursive_mutex mutex_;
    std::function<void()> poll_;
    bool polling_ = false;
};


class RecordingPreferences final : public platform::Preferences {
public:
    RecordingPreferences(platform::Preferences& inner, Journal& journal) : inner_(inner), journal_(journal) {}
    void registerDefaults(const std::map<std::string, platform::PrefValue>& d) override { inner_.registerDefaults(d); }
    std::optional<platform::PrefValue> objectForKey(const std::string& k) const override { return inner_.objectForKey(k); }
    float floatForKey(const std::string& k) const override { return inner_.floatForKey(k); }
    bool boolForKey(const std::string& k) const override { return inner_.boolForKey(k); }
    long long integerForKey(const std::string& k) const override { return inner_.integerForKey(k); }
    std::optional<std::string> stringForKey(const std::string& k) const override { return inner_.stringForKey(k); }
    void setObject(const std::string& k, const platform::PrefValue& v) override {
        inner_.setObject(k, v);
        note(k, formatValue(v));
    }
    void setFloat(const std::string& k, float v) override {
        inner_.setFloat(k, v);
        note(k, formatValue(double(v)));
    }
    void setBool(const std::string& k, bool v) override {
        inner_.setBool(k, v);
        note(k, v ? "1" : "0");
    }
    void setInteger(const std::string& k, long long v) override {
        inner_.setInteger(k, v);
        note(k, std::to_string(v));
    }
    void setString(const std::string& k, const std::string& v) override {
        inner_.setString(k, v);
        note(k, escapeText(v));
    }
    void removeObjectForKey(const std::string& k) override {
        inner_.removeObjectForKey(k);
        note(k, "(removed)");
    }
    bool flush() override { return inner_.flush(); }

private:
    void note(const std::string& key, const std::string& value) {
        journal_.emit("setting " + escapeText(key) + " " + value, onMainThread());
    }
    platform::Preferences& inner_;
    Journal& journal_;
};

class RecordingTrackers final : public platform::Trackers {
public:
    RecordingTrackers(platform::Trackers& inner, Journal& journal) : inner_(inner), journal_(journal) {}
    void call(platform::TrackerKind kind, const std::string& operation, const std::vector<std::string>& args) override {
        inner_.call(kind, operation, args);
        std::string line = std::string("tracker ") + platform::trackerKindName(kind) + " " + escapeText(operation);
        for (const auto& a : args) line += " " + escapeText(a);
        journal_.emit(line, onMainThread());
    }

private:
    platform::Trackers& inner_;
    Journal& journal_;
};

class RunnerBackend final : public platform::headless::HeadlessBackend {
public:
    RunnerBackend(Options options, Journal& journal)
        : HeadlessBackend(std::move(options)),
          prefs_(HeadlessBackend::preferences(), journal),
          trackers_(HeadlessBackend::trackers(), journal) {}
    platform::Preferences& preferences() override { return prefs_; }
    platform::Trackers& trackers() override { return trackers_; }

private:
    RecordingPreferences prefs_;
    RecordingTrackers trackers_;
};

}  // namespace app::headless
