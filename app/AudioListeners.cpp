#include "app/AudioListeners.h"

#include "app/AudioDirector.h"
#include "platform/Backend.h"
#include "platform/Log.h"

namespace app {

VoiceEndListener::VoiceEndListener(AudioDirector* director, Method method)
    : director_(director), method_(method) {
    platform::Backend* backend = platform::backend();
    mainLoop_ = backend ? &backend->mainLoop() : nullptr;
}

VoiceEndListener::~VoiceEndListener() { detach(); }

void VoiceEndListener::onFinished(RK::BGMusic*) {
    if (!director_ || !mainLoop_ || fired_.exchange(true)) return;
    // The director may free this listener (or itself) before the task
    // runs: the task holds a weak reference only, and keeps the listener
    // alive while the method runs.
    mainLoop_->post([self = weak_from_this(), director = director_, method = method_] {
        const std::shared_ptr<VoiceEndListener> listener = self.lock();
        if (listener) (director->*method)();
    });
}

void VoiceEndListener::attach(RK::BGMusic* player) {
    if (player_ == player) return;
    detach();
    player_ = player;
    if (player_) player_->setListener(this);
}

void VoiceEndListener::detach() {
    if (!player_) return;
    // The player may meanwhile report to another listener: leave that one.
    if (player_->getListener() == this) player_->setListener(nullptr);
    player_ = nullptr;
}

LogoVoiceListener::LogoVoiceListener(AudioDirector* director)
    : VoiceEndListener(director, &AudioDirector::logoVoiceEnd) {}

TitleVoiceListener::TitleVoiceListener(AudioDirector* director)
    : VoiceEndListener(director, &AudioDirector::titleVoiceEnd) {}

VoiceBgmListener::VoiceBgmListener(AudioDirector* director)
    : VoiceEndListener(director, &AudioDirector::playVoice) {}

void releaseListener(std::shared_ptr<VoiceEndListener>& listener) {
    if (!listener) return;
    listener->detach();
    listener.reset();
}

}  // namespace app
