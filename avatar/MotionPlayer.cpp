/*
 * Plays a pose's emotions on the model, one motion string after another, using the motion file
 * bytes and emotion table set on it beforehand. playMotion records the emotion and resets the
 * progress, then setMotion parses the string, looks its id up among the files, turns the blinker
 * on or off and hands a freshly loaded motion to the queue. Each frame, advance lets the queue
 * write the model's parameters and, once the queue has finished, starts the emotion's next string;
 * past the end it switches to emotion 1. blink runs only while the last started string asked for
 * blinking.
 */
#include "avatar/MotionPlayer.h"

#include "avatar/PartNumbers.h"
#include "mesh2d/motion/EyeBlinkMotion.h"
#include "mesh2d/motion/Mesh2DMotion.h"
#include "mesh2d/motion/MotionQueueManager.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// id views the text given to parseMotionString, so it is only valid while that text lives; the
// defaults are what a bare "id" yields.
struct MotionString {
    std::string_view id;
    bool loop = true;
    bool blink = false;
};

// "id:once:blink"; a missing field reads as 0 (loop, no blinking).
MotionString parseMotionString(std::string_view text) {
    MotionString parsed;
    const size_t first = text.find(':');
    parsed.id = text.substr(0, first);
    if (first == std::string_view::npos) return parsed;
    const std::string_view rest = text.substr(first + 1);
    const size_t second = rest.find(':');
    // Any nonzero leading number plays the motion once; 0, no digits or digits that overflow all
    // loop. For example, "wave:1:1" gives loop false and "idle" gives loop true.
    parsed.loop = readLeadingInt(rest.substr(0, second)).value_or(0) == 0;
    // Only exactly 1 turns blinking on, so "wave:1:2" does not blink.
    if (second != std::string_view::npos) parsed.blink = readLeadingInt(rest.substr(second + 1)).value_or(0) == 1;
    return parsed;
}

}  // namespace

void MotionPlayer::RuntimeDelete::operator()(mesh2d::MotionQueueManager* queue) const { delete queue; }
void MotionPlayer::RuntimeDelete::operator()(mesh2d::EyeBlinkMotion* blinker) const { delete blinker; }

MotionPlayer::MotionPlayer() : queue_(new mesh2d::MotionQueueManager()) {}

MotionPlayer::~MotionPlayer() = default;

const std::vector<std::string>* MotionPlayer::emotionList(int emotion) const {
    // The table is keyed by decimal text, so emotion 12 looks up "12"; a key written as "012" is
    // never found.
    const auto it = emotions_.find(std::to_string(emotion));
    return it == emotions_.end() ? nullptr : &it->second;
}

void MotionPlayer::playMotion(int emotion) {
    emotion_ = emotion;
    progress_ = 0;
    const std::vector<std::string>* list = emotionList(emotion);
    // emotion_ and progress_ are already set here, so a missing emotion still makes the next
    // finished frame in advance fall back to emotion 1.
    if (list == nullptr || list->empty()) {
        platform::log("avatar: emotion %d has no motions; nothing started", emotion);
        return;
    }
    setMotion(list->front());
}

bool MotionPlayer::setMotion(std::string_view motionString) {
    const MotionString parsed = parseMotionString(motionString);
    const auto file = files_.find(parsed.id);
    if (file == files_.end()) {
        platform::log("avatar: no motion \"%s\" among the loaded motions; nothing started",
                      std::string(parsed.id).c_str());
        return false;
    }
    // A blinker survives from one blinking motion to the next and is dropped by the first motion
    // that does not blink; this happens before the bytes are loaded, so it also happens when
    // loading fails.
    if (parsed.blink && !blinker_) blinker_.reset(new mesh2d::EyeBlinkMotion());
    if (!parsed.blink) blinker_.reset();
    mesh2d::Mesh2DMotion* motion =
        mesh2d::Mesh2DMotion::loadMotion(file->second.data(), static_cast<int>(file->second.size()));
    // On a load failure the queue and lastStarted_ stay as they were.
    if (motion == nullptr) return false;
    motion->setLoop(parsed.loop);
    // Each start parses its own motion, so the queue may own it: it is
    // released exactly when its entry is dropped, finished or stopped.
    queue_->startMotion(motion, true);
    lastStarted_ = std::string(parsed.id);
    return true;
}

void MotionPlayer::stopAll() { queue_->stopAllMotions(); }

bool MotionPlayer::isFinished() const { return queue_->isFinished(); }

void MotionPlayer::advance(mesh2d::AMesh2DModel& model) {
    queue_->updateParam(&model);
    if (!queue_->isFinished()) return;
    // Example: emotion 2 is ["wave:1:1", "idle:0:1"]; when wave finishes, progress 1 starts idle;
    // after the last entry, emotion 1 restarts at progress 0. If emotion 1 is missing, nothing
    // starts.
    ++progress_;
    const std::vector<std::string>* list = emotionList(emotion_);
    if (list == nullptr || progress_ >= static_cast<int>(list->size())) {
        emotion_ = 1;
        progress_ = 0;
        list = emotionList(1);
    }
    // A failed setMotion leaves the queue finished, so the next frame moves on to the following
    // entry.
    if (list != nullptr && progress_ < static_cast<int>(list->size())) setMotion((*list)[progress_]);
}

void MotionPlayer::blink(mesh2d::AMesh2DModel& model) {
    // No blinker means the eye parameters are left as the motion wrote them.
    if (blinker_) blinker_->setParam(&model);
}

}  // namespace avatar
