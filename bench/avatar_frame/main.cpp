// avatar_frame: the cost of one frame of the avatar at 640 x 960.
//
// The avatar's frame step on the demo avatar (every layer worn, emotion 1
// playing, the mouth moving, the blinker on): motions, parameters, model
// update, draw and the read-back of the frame, against a bare GLES 1 loop in
// the same context that draws the same triangles with the same textures and
// opacities, in the same order, and reads back the same frame. The ratio is
// what the runtime and the frame step add over the GL work itself.
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AvatarGeometry.h"
#include "avatar/AvatarRenderer.h"
#include "avatar/PartTables.h"
#include "avatar/PathTemplate.h"
#include "mesh2d/Mesh2DModelIPhone.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 960, kFramesPerRun = 30, kRuns = 7;

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

avatar::Look demoLook() {
    avatar::Look look = avatar::initialLook();
    for (const auto& key : {"Trophy", "Front", "Body", "BodyAcc1", "HairAcc1", "FaceAcc1", "BackAcc1", "Background",
                            "Hair", "Face", "Skin", "Group", "Pose"})
        look[key] = 1;
    for (const auto& key : {"BodyAcc2", "HairAcc2", "FaceAcc2", "BackAcc2", "Height"}) look[key] = 2;
    return look;
}

// Loads the demo avatar as a completed load does; the model bytes are kept
// for the bare loop's geometry. False when a file is missing.
bool loadDemo(avatar::AvatarRenderer& renderer, const avatar::Look& look, std::vector<std::uint8_t>& model) {
    const std::string dir = std::string(PELORA_DEMO_CONTENT_DIR) + "/img/";
    avatar::MotionFiles motions;
    avatar::Emotions emotions;
    for (const avatar::PartTemplate& t : avatar::partTemplates()) {
        const std::string file = dir + avatar::expandTemplate(t.path, look).path;
        const std::vector<std::uint8_t> bytes = readBytes(file);
        if (bytes.empty()) {
            std::printf("missing %s (build the demo avatar first)\n", file.c_str());
            return false;
        }
        if (t.number < avatar::kTextureSlots) renderer.loadTexture(t.number, bytes.data(), bytes.size());
        if (t.number == avatar::kModelNumber) model = bytes;
        if (t.number != avatar::kMotionIndexNumber) continue;
        const auto index = nlohmann::json::parse(bytes);
        const std::string base = file.substr(0, file.rfind('/') + 1);
        for (const auto& [id, name] : index.at("motion").items()) motions[id] = readBytes(base + name.get<std::string>());
        for (const auto& [n, list] : index.at("emotion").items()) emotions[n] = list.get<std::vector<std::string>>();
    }
    if (!renderer.loadModel(model.data(), model.size())) return false;
    renderer.motions().setMotionFiles(std::move(motions));
    renderer.motions().setEmotions(std::move(emotions));
    renderer.applyPartVisibility(look, avatar::initialMoveFlags());
    renderer.setAvatarType(1);
    renderer.setLoadResult(1);
    renderer.setLip(true);
    renderer.playMotion(1);
    return true;
}

// The same triangles straight through GLES 1, as the runtime sets them up.
void drawBare(const std::vector<avatarbench::Drawable>& drawables, const avatar::AvatarTextures& textures) {
    glClearColor(0, 0, 0, 0);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const avatarbench::Drawable& d : drawables) {
        glColor4f(d.opacity, d.opacity, d.opacity, d.opacity);
        glBindTexture(GL_TEXTURE_2D, textures.boundTextureOf(d.texture));
        glTexCoordPointer(2, GL_FLOAT, 0, d.uvs.data());
        glVertexPointer(2, GL_FLOAT, 0, d.points.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indices.size()), GL_UNSIGNED_SHORT, d.indices.data());
    }
    glFlush();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename Frame>
double msPerFrame(Frame frame) {
    const auto t0 = Clock::now();
    for (int f = 0; f < kFramesPerRun; ++f) frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFramesPerRun;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto renderer = avatar::AvatarRenderer::create(kWidth, kHeight);
    if (!renderer) return 1;
    const avatar::Look look = demoLook();
    std::vector<std::uint8_t> modelBytes;
    if (!loadDemo(*renderer, look, modelBytes)) return 1;

    std::vector<avatarbench::Drawable> drawables;
    {
        std::unique_ptr<mesh2d::Mesh2DModelIPhone> model(
            mesh2d::Mesh2DModelIPhone::loadModel(modelBytes.data(), static_cast<int>(modelBytes.size())));
        if (!model) return 1;
        model->update();
        drawables = avatarbench::captureGeometry(*model);
    }
    size_t triangles = 0;
    for (const auto& d : drawables) triangles += d.indices.size() / 3;
    std::printf("demo avatar: %zu drawables, %zu triangles, %d x %d\n", drawables.size(), triangles, kWidth, kHeight);

    std::vector<double> avatarMs, bareMs;
    std::size_t sink = 0;
    for (int run = 0; run < kRuns; ++run) {
        avatarMs.push_back(msPerFrame([&] {
            renderer->drawFrame();
            sink += renderer->readFrame().size();
        }));
        bareMs.push_back(msPerFrame([&] {
            drawBare(drawables, renderer->textures());
            sink += renderer->readFrame().size();
        }));
    }
    const double a = median(avatarMs), b = median(bareMs);
    std::printf("frame step + read-back: avatar %.2f ms, bare GLES 1 %.2f ms (median of %d runs of %d frames)%s\n", a,
                b, kRuns, kFramesPerRun, sink == 1 ? " " : "");
    std::printf("RESULT avatar_frame_ratio %.3f x\n", a / b);
    std::printf("RESULT avatar_frame_ms %.2f ms\n", a);
    return 0;
}
