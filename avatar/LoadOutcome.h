#pragma once
// What one avatar load brings back from its background fetch, handed whole
// to the main thread's apply step: the fetch itself writes nothing the view
// shares.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatar/CacheFiles.h"
#include "avatar/MotionIndex.h"
#include "avatar/PartTables.h"  // the file numbers

namespace avatar {

// One file fetched from the cache or the network.
struct FetchedFile {
    int number = 0;        // texture slot, model, motion file or motion index
    std::string url;
    std::string bytes;     // empty unless ok; a motion file's go to LoadOutcome::motions
    bool ok = false;       // from the cache, or HTTP status 200
    bool timedOut = false; // no answer in time or no connection: the load failed
    bool fromCache = false;
    std::string motionId;  // motion files only
};

// The motions of a freshly fetched motion index; they replace the view's.
struct MotionSet {
    std::map<std::string, std::string> files;  // motion id -> bytes, good files only
    EmotionTable emotions;
};

struct LoadOutcome {
    std::uint64_t ticket = 0;        // as returned by PartLoader::load
    std::vector<FetchedFile> files;  // in fetch order; timed-out files are left out
    // Present when the load fetched a motion index (even an unusable one,
    // which gives an empty set): the view's motions and emotions are then
    // replaced by it.
    std::optional<MotionSet> motions;
    int loadResult = 0;  // 1 when no file timed out
    // After a timeout every present part must be asked for again: the view
    // forgets the paths it has requested so far.
    bool forgetRequestedPaths = false;
    int expired = 0;  // cache entries deleted by the load's expiry date
    CacheTrim trim;
};

}  // namespace avatar
