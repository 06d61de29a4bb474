/*
 * Builds, from the demo content directory, the files a completed avatar load would deliver for a
 * look, and hands them to an AvatarRenderer. demoLook chooses the parts. demoFiles expands each
 * part template against that look, reads the resulting files, and sorts them by template number
 * into picture layers, the model and the motion index with its motions and emotions. loadInto
 * passes these to the renderer. boardPixel and near then let a test compare a rendered pixel at a
 * drawing-board point with an expected colour within a tolerance.
 */
#pragma once
// The demo avatar's generated files for a look, read from disk as a load
// would hand them over: the twenty layers, the model and the motions with
// their emotions. Paths come from the avatar's own templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "avatar/AvatarRenderer.h"
#include "avatar/PartTables.h"
#include "avatar/PathTemplate.h"

namespace avatartest {

// PELORA_DEMO_CONTENT_DIR comes from the build. The trailing slash lets an expanded relative path
// be appended directly.
inline std::string demoImgDir() { return std::string(PELORA_DEMO_CONTENT_DIR) + "/img/"; }

// A file that cannot be opened reads as an empty vector, because the failed stream's iterator
// equals the end iterator at once.
inline std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every layer worn, second accessories differing from the first.
inline avatar::Look demoLook() {
    avatar::Look look = avatar::initialLook();
    const std::map<std::string, int> worn = {
        {"Trophy", 1},   {"Front", 1},    {"Body", 1},     {"BodyAcc1", 1}, {"BodyAcc2", 2},   {"HairAcc1", 1},
        {"HairAcc2", 2}, {"FaceAcc1", 1}, {"FaceAcc2", 2}, {"BackAcc1", 1}, {"BackAcc2", 2},   {"Background", 1},
        {"Hair", 1},     {"Face", 1},     {"Skin", 1},     {"Height", 2},   {"Group", 1},      {"Pose", 1}};
    // Listed keys overwrite initialLook's values, and any other key initialLook sets keeps its
    // initial value.
    for (const auto& [key, value] : worn) look[key] = value;
    return look;
}

struct DemoFiles {
    // Only template numbers below kTextureSlots land here, keyed by that number.
    std::map<int, std::vector<std::uint8_t>> layers;  // slot -> picture file
    std::vector<std::uint8_t> model;
    avatar::MotionFiles motions;
    avatar::Emotions emotions;
};

inline DemoFiles demoFiles(const avatar::Look& look) {
    DemoFiles files;
    for (const avatar::PartTemplate& t : avatar::partTemplates()) {
        const avatar::ExpandedPath path = avatar::expandTemplate(t.path, look);
        // A template that does not expand to a path is reported, but the loop still reads whatever
        // path text it produced.
        EXPECT_EQ(path.outcome, avatar::Expansion::Path) << t.path;
        const std::string file = demoImgDir() + path.path;
        // A template's number decides its role. Below kTextureSlots it is a picture layer,
        // kModelNumber is the model, and only kMotionIndexNumber goes on to be parsed as JSON.
        if (t.number < avatar::kTextureSlots) files.layers[t.number] = readFileBytes(file);
        if (t.number == avatar::kModelNumber) files.model = readFileBytes(file);
        if (t.number != avatar::kMotionIndexNumber) continue;
        const nlohmann::json index = nlohmann::json::parse(readFileBytes(file));
        // Motion file names in the index are relative to the index's folder, so the directory is
        // kept up to and including its last slash.
        const std::string dir = file.substr(0, file.rfind('/') + 1);
        // The index's "motion" object maps an id to a file name, and "emotion" maps a key to a
        // list of strings. .at throws if either object is absent.
        for (const auto& [id, name] : index.at("motion").items()) files.motions[id] = readFileBytes(dir + name.get<std::string>());
        for (const auto& [n, list] : index.at("emotion").items()) files.emotions[n] = list.get<std::vector<std::string>>();
    }
    return files;
}

// Hands the files to the renderer as a completed load does, and shows the avatar.
inline void loadInto(avatar::AvatarRenderer& renderer, const DemoFiles& files, const avatar::Look& look,
                     const avatar::MoveFlags& flags = avatar::initialMoveFlags()) {
    for (const auto& [slot, bytes] : files.layers) EXPECT_TRUE(renderer.loadTexture(slot, bytes.data(), bytes.size()));
    // ASSERT_TRUE in a void function returns from loadInto on failure, leaving motions,
    // visibility, avatar type and load result unset.
    ASSERT_TRUE(renderer.loadModel(files.model.data(), files.model.size()));
    renderer.motions().setMotionFiles(files.motions);
    renderer.motions().setEmotions(files.emotions);
    renderer.applyPartVisibility(look, flags);
    renderer.setAvatarType(1);
    renderer.setLoadResult(1);
}

struct Rgba {
    int r, g, b, a;
};

// The premultiplied pixel under a point of the 640-unit drawing board.
inline Rgba boardPixel(const std::vector<std::uint8_t>& frame, int frameWidth, float x, float y) {
    // The scale maps board units to frame pixels. A 320-pixel frame gives 0.5, so board point
    // (320, 480) reads pixel (160, 240), at byte offset (240 * 320 + 160) * 4 in RGBA order.
    const float scale = static_cast<float>(frameWidth) / 640.0f;
    const size_t px = static_cast<size_t>(x * scale), py = static_cast<size_t>(y * scale);
    const std::uint8_t* p = &frame[(py * static_cast<size_t>(frameWidth) + px) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Passes when the largest difference over the four channels is at most the tolerance. Got (200, 0,
// 0, 255) against want (230, 10, 0, 255) gives 30, which passes at the default of 40.
inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 40) {
    const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                            std::abs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << "), want (" << want.r << ", " << want.g << ", " << want.b << ", "
                                         << want.a << ")";
}

}  // namespace avatartest
