#include "avatar/MotionIndex.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "avatar/PathTemplate.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// A real index is a few hundred bytes; anything this large is not one.
constexpr std::size_t kMaxIndexSize = 1 << 20;
// Emotion numbers are read as ints when they play.
constexpr std::size_t kMaxEmotionDigits = 9;

using Json = nlohmann::json;

// Why the index is refused, or null when it is sound.
using Refusal = std::optional<std::string>;

bool isMotionId(std::string_view id) {
    // Motion strings split at ":", so an id holding one could never be named.
    return !id.empty() && id.size() <= 255 && id.find(':') == std::string_view::npos &&
           std::none_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool isEmotionNumber(std::string_view key) {
    return !key.empty() && key.size() <= kMaxEmotionDigits &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Refusal readMotions(const Json& motion, std::vector<MotionFile>& out) {
    if (!motion.is_object()) return "\"motion\" is not an object";
    if (motion.size() > kMaxMotionFiles) return "more motion files than can be numbered";
    for (const auto& [id, file] : motion.items()) {
        if (!isMotionId(id)) return "a motion id that motion strings cannot name";
        if (!file.is_string()) return "the file of motion \"" + id + "\" is not text";
        const std::string& name = file.get_ref<const std::string&>();
        // Names are joined to a URL: a query or fragment mark would change
        // what is fetched, and a climbing path would leave the pose's folder.
        if (!isSafeRelativePath(name) || name.find_first_of("?#%") != std::string::npos)
            return "the file of motion \"" + id + "\" leaves the index's directory";
        out.push_back({id, name});
    }
    return std::nullopt;
}

Refusal readEmotions(const Json& emotion, EmotionTable& out) {
    if (!emotion.is_object()) return "\"emotion\" is not an object";
    for (const auto& [number, list] : emotion.items()) {
        if (!isEmotionNumber(number)) return "an emotion key that is not a number";
        if (!list.is_array()) return "emotion " + number + " is not a list";
        std::vector<std::string>& motions = out[number];
        for (const Json& item : list) {
            if (!item.is_string()) return "emotion " + number + " holds something other than text";
            motions.push_back(item.get<std::string>());
        }
    }
    return std::nullopt;
}

Refusal readIndex(std::string_view bytes, MotionIndex& index) {
    if (bytes.size() > kMaxIndexSize) return "it is too large";
    const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) return "it is not JSON";
    if (!json.is_object()) return "it is not a JSON object";
    // A pose without motions or emotions is legal; a member of another
    // type is not.
    if (const auto motion = json.find("motion"); motion != json.end()) {
        if (Refusal refusal = readMotions(*motion, index.motions)) return refusal;
    }
    if (const auto emotion = json.find("emotion"); emotion != json.end()) {
        if (Refusal refusal = readEmotions(*emotion, index.emotions)) return refusal;
    }
    return std::nullopt;
}

}  // namespace

MotionIndex parseMotionIndex(std::string_view bytes, std::string_view source) {
    MotionIndex index;
    if (const Refusal refusal = readIndex(bytes, index)) {
        platform::log("avatar: motion index %.*s ignored: %.200s", static_cast<int>(std::min<std::size_t>(source.size(), 200)),
                      source.data(), refusal->c_str());
        return {};
    }
    return index;
}

std::string motionBaseUrl(std::string_view indexUrl) {
    const std::size_t slash = indexUrl.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(indexUrl.substr(0, slash));
}

}  // namespace avatar
