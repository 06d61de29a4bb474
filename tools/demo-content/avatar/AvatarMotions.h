#pragma once
// The demo avatar's motions and its motion index, per pose. Emotions:
//   1  idle, looping, blinking (the avatar view falls back to it)
//   2  nod, happy (eyes shut, so no blinking), wave: three played once
//   3  daydream sway, looping
//   4  surprise, then a nod
// Pose 2 keeps her raised arm moving in every motion.
#include <string>
#include <vector>

namespace demoavatar {

struct MotionFile {
    std::string id;    // the key in the index's "motion" object
    std::string file;  // beside the index
    std::string text;  // motion text
};

std::vector<MotionFile> avatarMotions(int pose);

// The index: {"motion": {id: file}, "emotion": {"1": ["idle:0:1"], ...}}.
std::string motionIndex(int pose);

}  // namespace demoavatar
