#pragma once
// The avatar's vocabulary: which query key sets which part of the look, the
// order of the comma-separated "avatar_data" and "setting" lists, the path
// templates that turn a look into server files, and the model parts whose
// visibility follows the accessories. Built once per process, never changed.
#include <string_view>
#include <vector>

namespace avatar {

// What a fetched file becomes: 0 ... 19 the texture of that slot, the model,
// the motion files named by the motion index, and the motion index.
inline constexpr int kTextureSlots = 20;
inline constexpr int kModelNumber = 1000;
inline constexpr int kFirstMotionFileNumber = 2000;
inline constexpr int kMotionIndexNumber = 3000;

struct PartKey {
    std::string_view query;  // the bridge query key ("hair_acc1")
    std::string_view part;   // the key in the look ("HairAcc1")
};

struct PartTemplate {
    int number;              // see the numbers above
    std::string_view path;   // relative to the application's "/img/"
};

// An accessory's pair of model parts: the one drawn while the accessory
// moves, and the one drawn while it is still (empty for the trophy and the
// front accessory, which only have a shown-or-hidden part).
struct PartVisibility {
    std::string_view part;
    std::string_view moving;
    std::string_view still;
};

const std::vector<PartKey>& avatarKeys();                // every part, in query order
const std::vector<std::string_view>& avatarDataKeys();   // "avatar_data" positions
const std::vector<std::string_view>& moveFlagKeys();     // "setting" positions
const std::vector<PartTemplate>& partTemplates();        // in request order
const std::vector<PartVisibility>& partVisibilities();

}  // namespace avatar
