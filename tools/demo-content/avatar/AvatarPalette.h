#pragma once
// The demo avatar's colours, chosen so that every layer reads apart from its
// neighbours (and from the other choices of the same layer).
#include "tools/demo-content/avatar/AvatarPaintKit.h"

namespace demoavatar::paint {

inline Rgb skinColour(int skin) { return skin == 2 ? Rgb{0.78, 0.56, 0.40} : Rgb{1.0, 0.86, 0.76}; }
inline Rgb hairColour(int hair) { return hair == 2 ? Rgb{0.93, 0.50, 0.72} : Rgb{0.46, 0.27, 0.16}; }
inline Rgb irisColour(int face) { return face == 2 ? Rgb{0.50, 0.28, 0.82} : Rgb{0.12, 0.58, 0.36}; }
inline Rgb outfitColour(int body) { return body == 2 ? Rgb{0.96, 0.52, 0.16} : Rgb{0.10, 0.58, 0.64}; }
inline constexpr Rgb kInk{0.22, 0.13, 0.16};
inline constexpr Rgb kWhite{1, 1, 1};
inline constexpr Rgb kMouthRed{0.62, 0.12, 0.18};
inline constexpr Rgb kBlush{0.98, 0.45, 0.55};
inline constexpr Rgb kSweatBlue{0.55, 0.80, 1.0};
inline constexpr Rgb kGold{0.98, 0.76, 0.16};
inline constexpr Rgb kSilver{0.78, 0.80, 0.86};

}  // namespace demoavatar::paint
