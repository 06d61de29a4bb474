/*
 * Turns the look and the movement flags into opacities for the visibility table's model parts.
 */
#include "avatar/PartVisibility.h"

#include "avatar/PartTables.h"

namespace avatar {

std::vector<PartOpacity> partOpacities(const Look& look, const MoveFlags& flags) {
    std::vector<PartOpacity> out;
    for (const PartVisibility& entry : partVisibilities()) {
        // Presence means a part value other than 0.
        const bool present = valueOf(look, entry.part) != 0;
        if (entry.still.empty()) {
            out.push_back({entry.moving, present ? 1.0f : 0.0f});
            continue;
        }
        const bool moving = valueOf(flags, entry.part) != 0;
        // Example: HairAcc1 present with flag 0 gives PARTS_HAIR_ACC1 0 and PARTS_HAIR_ACC1_OFF 1.
        out.push_back({entry.moving, present && moving ? 1.0f : 0.0f});
        out.push_back({entry.still, present && !moving ? 1.0f : 0.0f});
    }
    return out;
}

}  // namespace avatar
