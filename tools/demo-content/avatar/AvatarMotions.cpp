/*
 * Generates the demo avatar's motions as text, sampling each parameter's curve once per frame at
 * 30 fps. It also builds the JSON index that names the motions and groups them into emotions.
 * build makes the full set for a pose; avatarMotions returns it and motionIndex rebuilds it for
 * ids and file names, so the two agree. Pose affects only the right-arm curves.
 */
#include "tools/demo-content/avatar/AvatarMotions.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

namespace demoavatar {
namespace {

using Curve = std::function<double(int frame)>;

// One parameter's line in a motion, sampled at frames 0 ... frames - 1.
struct Track {
    const char* param;
    Curve curve;
};

constexpr double kTau = 2 * M_PI;

std::string motionText(const std::string& title, int frames, const std::vector<Track>& tracks) {
    std::string text = "# demo avatar: " + title + "\n$fps=30\n$fadein=400\n$fadeout=400\n";
    for (const Track& track : tracks) {
        text += track.param;
        text += '=';
        for (int f = 0; f < frames; ++f) {
            char number[32];
            // Adding 0.0 turns a negative zero into positive zero before printing with two
            // decimals.
            std::snprintf(number, sizeof number, "%s%.2f", f == 0 ? "" : ",", track.curve(f) + 0.0);
            text += number;
        }
        text += '\n';
    }
    return text;
}

// Eyes shut from `from` to `to`, easing in steps small enough to be blended.
double shut(int f, int from, int to) {
    // With from = 2, frames 2 ... 5 give 0.75, 0.5, 0.25, 0. From `to` the eyes reopen by 0.25 per
    // frame, capped at 1.
    if (f < from) return 1;
    if (f < from + 4) return 1 - (f - from + 1) * 0.25;
    if (f < to) return 0;
    return std::fmin(1, (f - to + 1) * 0.25);
}

Curve armRest(int pose) {
    // Pose 1 keeps the arm down. Pose 2 holds it raised, swinging between 0.05 and 0.55 once every
    // 30 frames.
    if (pose != 2) return [](int) { return 0.0; };
    return [](int f) { return 0.3 + 0.25 * std::sin(kTau * f / 30); };
}

std::vector<MotionFile> build(int pose) {
    const Curve arm = armRest(pose);
    const double reach = pose == 2 ? 1.0 : 0.95;
    auto wave = [arm, reach](int f) {
        // Frames 0 ... 11 rise from the rest curve to `reach`, frames 12 ... 59 dip by up to 0.22
        // three times (period 16), and frames 60 ... 74 return. Each stage meets the next at the
        // same value, and frame 74 lands exactly on the rest curve.
        if (f < 12) return arm(f) + (reach - arm(f)) * f / 12.0;
        if (f < 60) return reach - 0.22 * (0.5 - 0.5 * std::cos(kTau * (f - 12) / 16));
        return reach + (arm(f) - reach) * (f - 60) / 14.0;
    };
    // A half-sine over frames - 1, such as sin(π f / 44) over 45 frames, starts and ends at 0, so
    // these motions finish at rest. The surprise mouth opens 0.3 per frame, holds at 0.9, then
    // closes 0.09 per frame to 0 at frame 39.
    return {
        {"idle", "idle.mtn",
         motionText("idle", 120, {{"PARAM_ANGLE_X", [](int f) { return 4 * std::sin(kTau * f / 120); }},
                                  {"PARAM_BODY_ANGLE_X", [](int f) { return 2 * std::sin(kTau * f / 120 + 0.8); }},
                                  {"PARAM_ACC_SWAY", [](int f) { return 0.5 * std::sin(kTau * f / 60); }},
                                  {"PARAM_BUST", [](int f) { return 0.5 * std::sin(kTau * f / 40); }},
                                  {"PARAM_ARM_R", arm}})},
        {"nod", "nod.mtn",
         motionText("nod", 45, {{"PARAM_ANGLE_X", [](int f) { return 18 * std::sin(M_PI * f / 44); }},
                                {"PARAM_BODY_ANGLE_X", [](int f) { return 3 * std::sin(M_PI * f / 44); }},
                                {"PARAM_ACC_SWAY", [](int f) { return 0.8 * std::sin(kTau * f / 44); }},
                                {"PARAM_ARM_R", arm}})},
        {"happy", "happy.mtn",
         motionText("happy", 60, {{"PARAM_EYE_L_OPEN", [](int f) { return shut(f, 2, 52); }},
                                  {"PARAM_EYE_R_OPEN", [](int f) { return shut(f, 2, 52); }},
                                  {"PARAM_MOUTH_OPEN_Y", [](int f) { return 0.6 * std::sin(M_PI * f / 59); }},
                                  {"PARAM_ANGLE_X", [](int f) { return 10 * std::sin(kTau * f / 59); }},
                                  {"PARAM_BODY_ANGLE_X", [](int f) { return 5 * std::sin(2 * kTau * f / 59); }},
                                  {"PARAM_BUST", [](int f) { return 0.8 * std::sin(2 * kTau * f / 59); }},
                                  {"PARAM_ACC_SWAY", [](int f) { return std::sin(2 * kTau * f / 59); }},
                                  {"PARAM_ARM_R", arm}})},
        {"wave", "wave.mtn",
         motionText("wave", 75, {{"PARAM_ARM_R", wave},
                                 {"PARAM_ANGLE_X", [](int f) { return 8 * std::sin(M_PI * f / 74); }},
                                 {"PARAM_ACC_SWAY", [](int f) { return 0.6 * std::sin(kTau * f / 25); }}})},
        {"sway", "sway.mtn",
         motionText("daydream", 90, {{"PARAM_ANGLE_X", [](int f) { return 14 * std::sin(kTau * f / 90); }},
                                     {"PARAM_BODY_ANGLE_X", [](int f) { return 6 * std::sin(kTau * f / 90); }},
                                     {"PARAM_ACC_SWAY", [](int f) { return std::sin(kTau * f / 45); }},
                                     {"PARAM_BUST", [](int f) { return 0.4 * std::sin(kTau * f / 30); }},
                                     {"PARAM_ARM_R", arm}})},
        {"surprise", "surprise.mtn",
         motionText("surprise", 40,
                    {{"PARAM_MOUTH_OPEN_Y", [](int f) { return f < 3 ? f * 0.3 : (f < 30 ? 0.9 : 0.9 - (f - 29) * 0.09); }},
                     {"PARAM_BODY_ANGLE_X", [](int f) { return -6 * std::exp(-f / 10.0); }},
                     {"PARAM_ANGLE_X", [](int f) { return -10 * std::exp(-f / 12.0); }},
                     {"PARAM_ACC_SWAY", [](int f) { return std::sin(f / 2.0) * std::exp(-f / 12.0); }},
                     {"PARAM_ARM_R", arm}})},
    };
}

}  // namespace

std::vector<MotionFile> avatarMotions(int pose) { return build(pose); }

std::string motionIndex(int pose) {
    nlohmann::ordered_json index;
    // ordered_json keeps insertion order, so motions appear in the order build lists them.
    for (const MotionFile& m : build(pose)) index["motion"][m.id] = m.file;
    index["emotion"]["1"] = {"idle:0:1"};
    index["emotion"]["2"] = {"nod:1:1", "happy:1:0", "wave:1:1"};
    index["emotion"]["3"] = {"sway:0:1"};
    index["emotion"]["4"] = {"surprise:1:1", "nod:1:1"};
    // Indented by two spaces and ending with a newline.
    return index.dump(2) + "\n";
}

}  // namespace demoavatar
