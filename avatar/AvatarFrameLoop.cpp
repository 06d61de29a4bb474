/*
 * Builds a FrameTimer at the rate frameRateForMachine gives for the machine name and binds it to
 * tick. Each tick draws one frame, reads it back and hands non-empty pixels with the renderer's
 * current size to the sink.
 */
#include "avatar/AvatarFrameLoop.h"

#include "avatar/AvatarRenderer.h"
#include "avatar/FrameRate.h"

namespace avatar {

AvatarFrameLoop::AvatarFrameLoop(platform::MainLoop& loop, AvatarRenderer& renderer, std::string_view machine,
                                 FrameSink sink)
    : renderer_(renderer),
      sink_(std::move(sink)),
      timer_(loop, frameRateForMachine(machine), [this] { tick(); }) {}

void AvatarFrameLoop::tick() {
    renderer_.drawFrame();
    const std::vector<std::uint8_t> frame = renderer_.readFrame();
    if (!frame.empty() && sink_) sink_(frame, renderer_.width(), renderer_.height());
}

}  // namespace avatar
