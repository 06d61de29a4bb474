#pragma once
// The demo avatar's drawing board: where each layer sits, in the model's
// space (640 units wide, y down) with every parameter at rest and the tall
// height. The model's meshes and the pictures painted for them share these
// rectangles, so a picture drawn in these coordinates lands where it was
// drawn. Accessories are drawn on the character's right-hand side of the
// screen (x < 320); the second slot of a pair shows the same picture mirrored
// about x = 320.
namespace demoavatar {

struct Point {
    float x, y;
};

struct Rect {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

namespace design {

inline constexpr float kCanvasWidth = 640;
inline constexpr float kCanvasHeight = 960;

// Deformer origins.
inline constexpr Point kFeet{320, 900};
inline constexpr Point kWaist{320, 700};
inline constexpr Point kNeck{320, 470};
inline constexpr Point kShoulderRight{252, 500};  // the character's right, on the left of the screen
inline constexpr Point kShoulderLeft{388, 500};

// Layers.
inline constexpr Rect kBackground{0, 0, 640, 960};
inline constexpr Rect kHead{140, 140, 500, 500};      // face, bangs, hair and face accessories
inline constexpr Rect kHairBack{110, 130, 530, 770};
inline constexpr Rect kTorso{200, 440, 440, 900};     // neck, outfit and legs
inline constexpr Rect kBodyBack{160, 440, 480, 880};
inline constexpr Rect kBodyAcc{200, 440, 440, 780};
inline constexpr Rect kBackAcc{40, 330, 600, 730};
inline constexpr Rect kFront{210, 640, 430, 860};
inline constexpr Rect kTrophy{470, 690, 630, 930};
// An arm in its own deformer's space: shoulder at (0, 0), hanging down.
inline constexpr Rect kArm{-26, -16, 26, 196};

// The face's small pieces.
inline constexpr Rect kMouth{294, 418, 346, 454};
inline constexpr float kMouthClosedY = 428;
inline constexpr Rect kCheekRight{206, 392, 262, 422};
inline constexpr Rect kCheekLeft{378, 392, 434, 422};
inline constexpr Rect kSweat{424, 236, 462, 296};

// Eyes by group: the second group's eyes sit lower and wider apart.
inline Rect eyeRight(int group) { return group == 2 ? Rect{224, 330, 300, 394} : Rect{234, 316, 300, 386}; }
inline Rect eyeLeft(int group) { return group == 2 ? Rect{340, 330, 416, 394} : Rect{340, 316, 406, 386}; }
// A closed eye keeps this fraction of the way down its box.
inline constexpr float kEyeCloseAt = 0.7f;

}  // namespace design

// Regions of the two atlases, as fractions of the picture (u0, v0, u1, v1).
namespace atlas {
inline constexpr Rect kFaceHead{0, 0, 0.75f, 0.75f};
inline constexpr Rect kFaceEye{0.765625f, 0.015625f, 0.984375f, 0.234375f};
inline constexpr Rect kFaceMouth{0.765625f, 0.265625f, 0.984375f, 0.421875f};
inline constexpr Rect kFaceCheek{0.765625f, 0.453125f, 0.984375f, 0.578125f};
inline constexpr Rect kFaceSweat{0.8125f, 0.609375f, 0.9375f, 0.796875f};
inline constexpr Rect kBodyTorso{0, 0, 0.625f, 1};
inline constexpr Rect kBodyArm{0.671875f, 0.015625f, 0.828125f, 0.484375f};
}  // namespace atlas

}  // namespace demoavatar
