#pragma once
// Helpers of the demo avatar's tests: its generated files, and the runtime
// for one test with a demo model loaded from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mesh2d/Mesh2D.h"
#include "mesh2d/Mesh2DModelIPhone.h"
#include "mesh2d/util/UtDebug.h"

namespace demoavatartest {

// Where the generator wrote the application host's "/img/" files.
inline std::string imgDir() { return std::string(PELORA_DEMO_CONTENT_DIR) + "/img"; }

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string modelPath(int pose, int group, int height) {
    return imgDir() + "/mesh2d/moc/000" + std::to_string(pose) + "_" + std::to_string(group) + "_" +
           std::to_string(height) + ".moc";
}

class DemoModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh2d::UtDebug::setMemoryDebugFlags(0);
        ::testing::internal::CaptureStdout();
        mesh2d::Mesh2D::init();
        ::testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        delete model_;
        model_ = nullptr;
        ::testing::internal::CaptureStdout();
        mesh2d::Mesh2D::dispose();
        ::testing::internal::GetCapturedStdout();
    }

    // Loads a generated model (owned by the fixture); null, with a failure, when refused.
    mesh2d::Mesh2DModelIPhone* load(int pose, int group, int height) {
        const std::vector<std::uint8_t> bytes = readBytes(modelPath(pose, group, height));
        delete model_;
        ::testing::internal::CaptureStdout();
        model_ = mesh2d::Mesh2DModelIPhone::loadModel(bytes.data(), static_cast<int>(bytes.size()));
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(model_, nullptr) << modelPath(pose, group, height) << " refused: " << said;
        return model_;
    }

    mesh2d::Mesh2DModelIPhone* model_ = nullptr;
};

}  // namespace demoavatartest
