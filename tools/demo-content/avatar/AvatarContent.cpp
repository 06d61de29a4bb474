/*
 * Writes the demo avatar's whole catalogue to disk. Each path template is expanded over every
 * combination of its keys' catalogue numbers. Each resulting file is then written, by template
 * number, as a texture, a model, or a motion index with its motion files. forEachCataloguePath
 * drives the enumeration through the recursive eachLook. writeAvatarContent clears mesh2d first,
 * then passes each path to writeOne until a write fails.
 */
#include "tools/demo-content/avatar/AvatarContent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/demo-content/avatar/AvatarModel.h"
#include "tools/demo-content/avatar/AvatarMotions.h"
#include "tools/demo-content/avatar/AvatarTextures.h"
#include "tools/modelwriter/ModelWriter.h"

namespace demoavatar {
namespace {

namespace fs = std::filesystem;

// Creates or truncates the file. The stream's state after writing is the result, so a file that
// could not be opened also gives false.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Every look over `keys`, each key running through its catalogue numbers.
void eachLook(const std::vector<std::string>& keys, size_t at, Look& look, const std::function<void(const Look&)>& visit) {
    // All keys are fixed, so visit this look; with an empty key list the look is visited once,
    // unchanged.
    if (at == keys.size()) {
        visit(look);
        return;
    }
    // A key with no catalogue numbers visits nothing below it; two keys with numbers {1, 2} give
    // four looks.
    for (int n : catalogueNumbers(keys[at])) {
        look[keys[at]] = n;
        eachLook(keys, at + 1, look, visit);
    }
    // Dropping the key leaves the look as it was before this level, for the caller's next number.
    look.erase(keys[at]);
}

bool writeOne(const fs::path& file, int number, const Look& look, std::string& error) {
    // Numbers below 20 are pictures and 1000 is the model; any other number writes the motion
    // index at `file` and the motion files beside it. The model and motion branches read Pose (the
    // model also Group and Height) with `at`, which throws if a key is absent.
    if (number < 20) return writeTexture(file.string(), number, look, error);
    if (number == 1000) {
        const auto model = makeAvatarModel(look.at("Pose"), look.at("Group"), look.at("Height"));
        return modelwriter::writeFile(file.string(), modelwriter::writeModel(model), error);
    }
    const int pose = look.at("Pose");
    if (!writeText(file, motionIndex(pose))) {
        error = "cannot write " + file.string();
        return false;
    }
    for (const MotionFile& motion : avatarMotions(pose)) {
        if (!writeText(file.parent_path() / motion.file, motion.text)) {
            error = "cannot write " + motion.file;
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<int> catalogueNumbers(const std::string& key) {
    static const std::vector<std::string> keys = {
        "Trophy", "Front",   "Body",  "BodyAcc1", "BodyAcc2", "HairAcc1", "HairAcc2", "FaceAcc1", "FaceAcc2",
        "BackAcc1", "BackAcc2", "Background", "Hair", "Face", "Skin", "Height", "Group", "Pose"};
    for (const std::string& known : keys) {
        if (known == key) return {1, 2};
    }
    return {};
}

void forEachCataloguePath(const std::function<void(int, const std::string&, const Look&)>& visit) {
    for (const PartTemplate& t : partTemplates()) {
        Look look;
        eachLook(templateKeys(std::string(t.path)), 0, look, [&](const Look& full) {
            if (const auto path = expandTemplate(std::string(t.path), full)) visit(t.number, *path, full);
        });
    }
}

bool writeAvatarContent(const std::string& imgDir) {
    std::error_code ec;
    // Failures to remove or to create directories land in `ec` unchecked; a missing directory
    // shows up as a failed write.
    fs::remove_all(fs::path(imgDir) / "mesh2d", ec);
    std::string error;
    bool ok = true;
    forEachCataloguePath([&](int number, const std::string& path, const Look& look) {
        // After the first failure the enumeration still runs but writes nothing, so `error` keeps
        // the first message.
        if (!ok) return;
        const fs::path file = fs::path(imgDir) / path;
        fs::create_directories(file.parent_path(), ec);
        ok = writeOne(file, number, look, error);
    });
    if (!ok) std::fprintf(stderr, "demo avatar: %s\n", error.c_str());
    return ok;
}

}  // namespace demoavatar
