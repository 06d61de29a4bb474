#pragma once
// The demo avatar's texture slots and draw orders, and the meshes of its
// eight accessories. Slot numbers are the avatar view's: 0 trophy, 1 front
// accessory, 2/3 body accessories (front), 4/5 hair accessories (front),
// 6 bangs, 7/8 face accessories, 9 face, 10 body, 11 back hair, 12/13 hair
// accessories (back, second first), 14 back of the outfit, 15/16 back
// accessories, 17/18 body accessories (back, second first), 19 background.
#include <string>
#include <vector>

#include "tools/demo-content/avatar/AvatarDesign.h"

namespace demoavatar {

inline constexpr int kSlotTrophy = 0, kSlotFront = 1, kSlotHairFront = 6, kSlotFace = 9, kSlotBody = 10,
                     kSlotHairBack = 11, kSlotBodyBack = 14, kSlotBackground = 19;

// Back to front.
inline constexpr int kOrderBackground = 100, kOrderBodyBack = 250, kOrderHairBack = 300, kOrderTorso = 400,
                     kOrderArms = 450, kOrderFace = 500, kOrderEyes = 510, kOrderMouth = 510, kOrderBlush = 515,
                     kOrderHairFront = 600, kOrderSweat = 605, kOrderFront = 700, kOrderTrophy = 800;

inline constexpr Rect kWhole{0, 0, 1, 1};

struct AccessoryLayer {
    std::string mesh;  // the moving part's mesh; the still part's adds "_OFF"
    int slot;
    Rect board;
    int order;
};

struct AccessorySlots {
    std::string key;  // the look's key, e.g. "HairAcc2"
    bool mirrored;    // the second of a pair shows its picture mirrored
    std::vector<AccessoryLayer> layers;
};

inline std::vector<AccessorySlots> accessorySlots() {
    using namespace design;
    return {
        {"BodyAcc1", false, {{"D_BODY_ACC1_F", 2, kBodyAcc, 420}, {"D_BODY_ACC1_B", 18, kBodyAcc, 340}}},
        {"BodyAcc2", true, {{"D_BODY_ACC2_F", 3, kBodyAcc, 430}, {"D_BODY_ACC2_B", 17, kBodyAcc, 330}}},
        {"HairAcc1", false, {{"D_HAIR_ACC1_F", 4, kHead, 610}, {"D_HAIR_ACC1_B", 13, kHead, 320}}},
        {"HairAcc2", true, {{"D_HAIR_ACC2_F", 5, kHead, 620}, {"D_HAIR_ACC2_B", 12, kHead, 310}}},
        {"FaceAcc1", false, {{"D_FACE_ACC1", 7, kHead, 530}}},
        {"FaceAcc2", true, {{"D_FACE_ACC2", 8, kHead, 540}}},
        {"BackAcc1", false, {{"D_BACK_ACC1", 15, kBackAcc, 200}}},
        {"BackAcc2", true, {{"D_BACK_ACC2", 16, kBackAcc, 210}}},
    };
}

}  // namespace demoavatar
