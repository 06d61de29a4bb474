// The voices of the start sequence: the maker-logo voice, whose end leads
// through the caution picture to the title picture and titleInit, and the
// title voice, whose end lets the title accept a tap. The pauses between the
// pictures are main-loop timers, not sleeps.
#include <random>

#include "app/AudioDirector.h"
#include "app/AudioListeners.h"
#include "audio/SoundCache.h"
#include "foundation/Strings.h"
#include "platform/Log.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/ViewAnimation.h"

namespace app {
namespace {

constexpr int kPauseMs = 1000;
constexpr double kFadeSeconds = 1.0;

int randomIn(int low, int high) {
    std::random_device device;
    return std::uniform_int_distribution<int>(low, high)(device);
}

}  // namespace

// One linear 1.0 s fade of the title image, then next (also when the view is
// missing, so the sequence still reaches its end).
void AudioDirector::fadeTitle(double toAlpha, std::function<void()> next) {
    if (!outlets_._imageTitle) {
        lifeline_.after(static_cast<int>(kFadeSeconds * 1000), std::move(next));
        return;
    }
    platform::ui::AnimationOptions options;
    options.duration = kFadeSeconds;
    options.delay = 0;
    options.curve = platform::ui::AnimationCurve::Linear;
    platform::ui::animateAlpha(*outlets_._imageTitle, toAlpha, options,
                               [next = lifeline_.guard(std::move(next))](bool) { next(); });
}

void AudioDirector::showTitlePicture(const char* name) {
    if (!outlets_._imageTitle) return;
    outlets_._imageTitle->setImage(platform::ui::imageNamed(name));
    outlets_._imageTitle->setAlpha(0);
}

void AudioDirector::chooseTitleVoices() {
    _audioFileName[0] = RK::format("tarvel_%d.ogg", randomIn(1, 3));
    _audioFileName[1] = RK::format("title_%d.ogg", randomIn(1, 6));
    // Loaded now so that each starts without delay when its turn comes.
    RK::SoundCache::shared()->getMusic(_audioFileName[0].c_str());
    RK::SoundCache::shared()->getMusic(_audioFileName[1].c_str());
}

void AudioDirector::startLogoVoice() {
    if (_voice) _voice->stop();
    releaseListener(_voiceListener);
    _voice = RK::SoundCache::shared()->getMusic(_audioFileName[0].c_str());
    if (!_voice) {
        // Without its voice the logo would wait for an end that never comes.
        platform::log("controller: logo voice \"%s\" missing, going on to the title", _audioFileName[0].c_str());
        lifeline_.after(0, [this] { logoVoiceEnd(); });
        return;
    }
    _voice->setVolume(1.0f);
    _voice->setLoop(false);
    _voiceListener = std::make_shared<LogoVoiceListener>(this);
    _voiceListener->attach(_voice);
    _voice->play();
}

void AudioDirector::logoVoiceEnd() {
    releaseListener(_voiceListener);
    // Logo out, caution in; then the touch state, a pause, caution out;
    // then the title picture in and the title set-up.
    auto titleIn = [this] {
        showTitlePicture("title_back.jpg");
        fadeTitle(1.0, [this] {
            if (hooks_.titleInit) hooks_.titleInit();
        });
    };
    auto cautionShown = [this, titleIn] {
        if (hooks_.titleToucheReady) hooks_.titleToucheReady(1);
        lifeline_.after(kPauseMs, [this, titleIn] { fadeTitle(0.0, titleIn); });
    };
    auto logoOut = [this, cautionShown] {
        fadeTitle(0.0, [this, cautionShown] {
            showTitlePicture("caution.png");
            fadeTitle(1.0, cautionShown);
        });
    };
    lifeline_.after(kPauseMs, logoOut);
}

void AudioDirector::startTitleMusicAndVoice() {
    RK::SoundCache* cache = RK::SoundCache::shared();
    if (_bgm) {
        _bgm->setListener(nullptr);
        _bgm->stop();
    }
    _bgm = cache->getMusic("bgm_01.ogg");
    if (_bgm) {
        _bgm->setLoop(true);
        _bgm->play();
    }

    if (_voice) {
        _voice->setListener(nullptr);
        _voice->stop();
    }
    releaseListener(_voiceClipListener);
    releaseListener(_voiceListener);
    _voice = cache->getMusic(_audioFileName[1].c_str());
    if (!_voice) {
        // The title accepts a tap only after its voice: without one it would
        // never accept any.
        platform::log("controller: title voice \"%s\" missing", _audioFileName[1].c_str());
        lifeline_.after(0, [this] { titleVoiceEnd(); });
        return;
    }
    _voice->setVolume(1.0f);
    _voice->setLoop(false);
    _voiceListener = std::make_shared<TitleVoiceListener>(this);
    _voiceListener->attach(_voice);
    _voice->play();
}

void AudioDirector::titleVoiceEnd() {
    releaseListener(_voiceListener);
    if (hooks_.titleToucheReady) hooks_.titleToucheReady(2);
}

}  // namespace app
