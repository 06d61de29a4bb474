// The audio set-up of the view, the page's music and effect actions, the
// music ducking and the volume sliders' samples. Each page action leaves one
// line in the log (the headless journal shows what a page asked).
#include "app/AudioDirector.h"

#include <algorithm>

#include "app/AudioListeners.h"
#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "audio/AudioDevice.h"
#include "audio/SoundCache.h"
#include "foundation/SearchPaths.h"
#include "foundation/Strings.h"
#include "platform/AudioSession.h"
#include "platform/Log.h"

namespace app {
namespace {

// The value exactly as it stands in the URL; empty when the key is absent.
std::string queryText(const Query& q, const char* key) {
    const auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

}  // namespace

AudioDirector::AudioDirector(const Outlets& outlets, Hooks hooks) : outlets_(outlets), hooks_(std::move(hooks)) {}

AudioDirector::~AudioDirector() {
    // Nothing posted (queue delays, the start sequence's pauses) runs from here on.
    lifeline_.end();
    if (auto* b = platform::backend()) {
        if (auto* session = b->audioSession(); session && session->delegate() == &audioSessionDelegate_) {
            session->setDelegate(nullptr);
        }
    }
    // The listeners detach themselves from their players as the fields go.
}

void AudioDirector::initAudio() {
    RK::initSearchPaths();
    RK::initAudioDevice();
    RK::SoundCache* cache = RK::SoundCache::shared();
    cache->enableMask = 3;
    cache->setMusicVolume(1.0f);
}

void AudioDirector::joinAudioSession() {
    if (auto* session = services::backend().audioSession()) {
        session->setDelegate(&audioSessionDelegate_);
        session->setCategory(platform::AudioSession::Category::Ambient);
    }
}

void AudioDirector::setChangeBGMVol(int percentage) {
    _changeBGMVol = std::clamp(percentage, 0, 100);
    if (_bgm) _bgm->setVolume(services::prefs().floatForKey(kKeyBgmVal) * static_cast<float>(_changeBGMVol) / 100.0f);
}

void AudioDirector::resetChangeBGMVol() { setChangeBGMVol(100); }

void AudioDirector::javascript_playBGM(const Query& q) {
    const std::string name = queryText(q, "name");
    platform::log("controller: javascript_playBGM: %s", name.c_str());
    // The same music keeps playing. A name whose music failed to load is
    // tried again (it may have been downloaded since).
    if (name == _bgmFileName && _bgm) return;
    _bgmFileName = name;
    if (_bgm) _bgm->stop();
    _bgm = RK::SoundCache::shared()->getMusic(name.c_str());
    if (!_bgm) return;
    setChangeBGMVol(_changeBGMVol);
    _bgm->setLoop(true);
    _bgm->play();
}

void AudioDirector::javascript_stopBGM() {
    platform::log("controller: javascript_stopBGM");
    if (!_bgm) return;
    _bgm->stop();  // stays the current music, rewound
    _bgmFileName.clear();
}

void AudioDirector::javascript_playSE(const Query& q) {
    const std::string name = queryText(q, "name");
    platform::log("controller: javascript_playSE: %s", name.c_str());
    _se = RK::SoundCache::shared()->getEffect(name.c_str());
    if (_se) _sePlayId = _se->play(0, services::prefs().floatForKey(kKeySeVal));
}

void AudioDirector::javascript_stopSE() {
    platform::log("controller: javascript_stopSE");
    if (!_se || _sePlayId == 0) return;
    _se->stop(_sePlayId);
    _sePlayId = 0;
}

void AudioDirector::sampleVoice(int castId, float volume) {
    releaseListener(_voiceClipListener);
    if (_voice) {
        _voice->stop();
        _voice->setListener(nullptr);
    }
    _voice = RK::SoundCache::shared()->getMusic(RK::format("title_%d.ogg", castId).c_str());
    if (!_voice) return;
    _voice->setVolume(volume);
    _voice->setLoop(false);
    _voice->play();
}

void AudioDirector::sampleEffect(float volume) {
    _se = RK::SoundCache::shared()->getEffect("se_01.ogg");
    if (_se) _sePlayId = _se->play(0, volume);
}

void AudioDirector::setRawMusicVolume(float volume) {
    if (_bgm) _bgm->setVolume(volume);
}

void AudioDirector::setVoiceListener(std::shared_ptr<VoiceEndListener> listener) {
    _voiceListener = std::move(listener);
}

void AudioDirector::setAudioFileName(std::size_t index, std::string name) {
    if (index >= _audioFileName.size()) {
        platform::log("audio: no voice slot %zu; name \"%s\" dropped", index, name.c_str());
        return;
    }
    _audioFileName[index] = std::move(name);
}

}  // namespace app
