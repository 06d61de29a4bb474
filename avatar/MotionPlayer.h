#pragma once
// The avatar's motions: the motion files of the loaded pose, its emotions
// (each a list of motion strings "id:once:blink"), the one motion queue and
// the eye blinker. An emotion plays its motions one after another and then
// falls back to emotion 1, which repeats for ever.
//
// Runs on the main thread, inside the runtime's lifetime (between the
// owner's Mesh2D init and dispose). Times come from the runtime's clock.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mesh2d {
class AMesh2DModel;
class EyeBlinkMotion;
class MotionQueueManager;
}  // namespace mesh2d

namespace avatar {

using MotionFiles = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;
using Emotions = std::map<std::string, std::vector<std::string>, std::less<>>;

class MotionPlayer {
public:
    MotionPlayer();
    ~MotionPlayer();
    MotionPlayer(const MotionPlayer&) = delete;
    MotionPlayer& operator=(const MotionPlayer&) = delete;

    void setMotionFiles(MotionFiles files) { files_ = std::move(files); }
    void setEmotions(Emotions emotions) { emotions_ = std::move(emotions); }

    // Starts emotion n at its first motion. A missing or empty emotion starts
    // nothing (the running motion goes on); the frame step then falls back
    // to emotion 1.
    void playMotion(int emotion);
    // Starts one motion string, fading out the running ones. A motion the
    // files lack is logged and changes nothing (neither motion nor blinker).
    bool setMotion(std::string_view motionString);
    // Ends every motion at once (a new look is about to play emotion 1).
    void stopAll();

    // The motion part of a frame: the queue writes its parameters, and when
    // it has finished the emotion moves on to its next motion.
    void advance(mesh2d::AMesh2DModel& model);
    // The blinker's part of a frame (after the mouth and bust are set).
    void blink(mesh2d::AMesh2DModel& model);

    int emotion() const { return emotion_; }
    int progress() const { return progress_; }
    // The id of the motion started last ("" before any).
    const std::string& lastStarted() const { return lastStarted_; }
    bool isBlinking() const { return blinker_ != nullptr; }
    bool isFinished() const;

private:
    struct RuntimeDelete {
        void operator()(mesh2d::MotionQueueManager* queue) const;
        void operator()(mesh2d::EyeBlinkMotion* blinker) const;
    };
    const std::vector<std::string>* emotionList(int emotion) const;

    MotionFiles files_;
    Emotions emotions_;
    std::unique_ptr<mesh2d::MotionQueueManager, RuntimeDelete> queue_;
    std::unique_ptr<mesh2d::EyeBlinkMotion, RuntimeDelete> blinker_;
    int emotion_ = 0;
    int progress_ = 0;
    std::string lastStarted_;
};

}  // namespace avatar
