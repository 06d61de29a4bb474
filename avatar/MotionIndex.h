#pragma once
// A pose's motion index: which motion files belong to it and which motions
// each emotion plays. The server sends it as JSON:
//   {"motion": {"idle": "idle.mtn", ...},
//    "emotion": {"1": ["idle:0:1"], "2": ["wave:1:1", "idle:0:1"], ...}}
// File names are relative to the index's own directory. A motion string is
// "id:playOnce:blink" and is read when it plays, not here.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace avatar {

// Motion files are numbered 2000, 2001, ... below the index's 3000, so an
// index may name at most this many.
inline constexpr std::size_t kMaxMotionFiles = 1000;

struct MotionFile {
    std::string id;    // a key of "motion"
    std::string file;  // relative to the index's directory
    bool operator==(const MotionFile&) const = default;
};

// Emotion number as decimal text -> motion strings, played in order.
using EmotionTable = std::map<std::string, std::vector<std::string>>;

struct MotionIndex {
    std::vector<MotionFile> motions;  // in the index's key order
    EmotionTable emotions;
    bool operator==(const MotionIndex&) const = default;
};

// The index in the bytes. Bytes that are not a JSON object, a member of the
// wrong type, a file name that could leave the index's directory, an id
// that a motion string could not name or more than kMaxMotionFiles files:
// one log line naming the source and an empty index, so that the pose
// loads without motions rather than with some of a broken set.
MotionIndex parseMotionIndex(std::string_view bytes, std::string_view source);

// The directory a motion index's URL names its files against: the URL up
// to (not including) its last "/"; empty when there is none.
std::string motionBaseUrl(std::string_view indexUrl);

}  // namespace avatar
