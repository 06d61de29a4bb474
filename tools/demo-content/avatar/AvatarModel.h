#pragma once
// The demo avatar's model: one model per pose (1, 2), group (1, 2) and
// height (1, 2). Parameters:
//   PARAM_ANGLE_X       -30 ... 30  head tilt
//   PARAM_BODY_ANGLE_X  -10 ... 10  body lean
//   PARAM_EYE_L_OPEN,
//   PARAM_EYE_R_OPEN      0 ... 1   eyelids (1 open), driven by the blinker
//   PARAM_MOUTH_OPEN_Y    0 ... 1   mouth (1 open), driven while she talks
//   PARAM_BUST           -1 ... 1   chest rise and fall
//   PARAM_ARM_R           0 ... 1   right arm raised (waving)
//   PARAM_ACC_SWAY       -1 ... 1   swing of the accessories that move
// Parts: the visibility parts the avatar view switches (trophy, front
// accessory, eight accessories each with a moving and a still "_OFF" part,
// blush and sweat) plus the always-shown background, body, hair and face.
#include <string>
#include <vector>

#include "tools/modelwriter/ModelDescription.h"

namespace demoavatar {

inline constexpr int kPoses = 2;
inline constexpr int kGroups = 2;
inline constexpr int kHeights = 2;

struct ParamRange {
    const char* id;
    float min, max, defaultValue;
};

// The parameters every demo model defines.
const std::vector<ParamRange>& avatarParams();

// The accessory keys of the look, in the order of their model parts
// ("HairAcc1" -> "PARTS_HAIR_ACC1" and "PARTS_HAIR_ACC1_OFF").
const std::vector<std::string>& accessoryKeys();
std::string accessoryPart(const std::string& key);

modelwriter::Model makeAvatarModel(int pose, int group, int height);

}  // namespace demoavatar
