#pragma once
// The opacity of the model parts that follow the look: the trophy and the
// front accessory show when present; each other accessory shows its moving
// part when its movement flag is set and its still ("_OFF") part when not,
// and neither when the accessory is absent.
#include <string_view>
#include <vector>

#include "avatar/Look.h"

namespace avatar {

struct PartOpacity {
    std::string_view modelPart;
    float opacity;  // 1 shown, 0 hidden

    bool operator==(const PartOpacity&) const = default;
};

// Every model part of the visibility table, in table order.
std::vector<PartOpacity> partOpacities(const Look& look, const MoveFlags& flags);

}  // namespace avatar
