#pragma once
// The client's sound: the page's music and effects, the music ducking, the
// page's voice queue, the voices of the start sequence and the samples the
// volume sliders play. Its operations are spread over files by concern:
//   AudioDirector.cpp             set-up, music, effects, ducking, samples
//   AudioDirectorVoiceQueue.cpp   the page's voice queue
//   AudioDirectorTitleVoices.cpp  the logo and title voices
//
// Main thread only. The streamed clips report their ends on the stream
// worker, but the end-of-voice listeners only post them to the main loop.
// What it asks of the page and of the title flow goes through hooks the
// controller wires; it never holds the controller.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Lifeline.h"
#include "app/Outlets.h"
#include "app/bridge/Query.h"
#include "platform/AudioSession.h"

namespace RK {
class BGMusic;
class SEffect;
}  // namespace RK

namespace app {

class VoiceEndListener;  // the audio subsystem's end-of-voice listener
struct VoiceItem;        // one item of a page's voice queue

class AudioDirector {
public:
    struct Hooks {
        // Runs a script in the page (the voice queue's closing callback).
        std::function<void(const std::string& script)> evaluateScript;
        // The title's set-up, where the logo sequence ends.
        std::function<void()> titleInit;
        // From now on the title takes a tap, in the given touch state
        // (1: the caution picture, 2: the title after its voice).
        std::function<void(int state)> titleToucheReady;
    };

    // outlets is the controller's set, kept by reference for the title
    // picture the logo sequence fades.
    AudioDirector(const Outlets& outlets, Hooks hooks);
    ~AudioDirector();
    AudioDirector(const AudioDirector&) = delete;
    AudioDirector& operator=(const AudioDirector&) = delete;

    // ---- set-up (viewDidLoad) ---------------------------------------------
    // The search list, the audio device and its volumes.
    void initAudio();
    // Mixes with other audio and follows the silent switch; the session's
    // calls need no answer. Left again on destruction.
    void joinAudioSession();

    // ---- music, effects, ducking -------------------------------------------
    void javascript_playBGM(const Query& q);
    void javascript_stopBGM();
    void javascript_playSE(const Query& q);
    void javascript_stopSE();
    // The music at this percentage (clamped to 0..100) of its set volume.
    void setChangeBGMVol(int percentage);
    void resetChangeBGMVol();

    // ---- the page's voice queue ---------------------------------------------
    void javascript_playVoice(const Query& q);
    void javascript_stopVoice();
    // Plays the next item of the queue (also the end of each queue clip).
    void playVoice();
    // Runs one parsed queue item once its delay is over.
    void playVoiceItem(const VoiceItem& item);

    // ---- the start sequence ---------------------------------------------------
    // Picks and preloads the logo and title voices (loadApp).
    void chooseTitleVoices();
    // The maker-logo voice, once the logo has faded in (loadApp).
    void startLogoVoice();
    void logoVoiceEnd();
    // The title music and the title voice (titleInit).
    void startTitleMusicAndVoice();
    void titleVoiceEnd();

    // ---- the volume sliders' samples ------------------------------------------
    // A sample of the character's title voice at this volume, in place of
    // whatever voice plays.
    void sampleVoice(int castId, float volume);
    // The slider's effect at this volume.
    void sampleEffect(float volume);
    // The music at the raw volume: the ducking comes back with its next change.
    void setRawMusicVolume(float volume);

    // ---- state, for the controller's tests ------------------------------------
    RK::BGMusic* bgm() const { return _bgm; }
    const std::string& bgmFileName() const { return _bgmFileName; }
    RK::BGMusic* voice() const { return _voice; }
    const std::shared_ptr<VoiceEndListener>& voiceListener() const { return _voiceListener; }
    // Replaces the start sequence's listener (null drops it).
    void setVoiceListener(std::shared_ptr<VoiceEndListener> listener);
    const std::shared_ptr<VoiceEndListener>& voiceClipListener() const { return _voiceClipListener; }
    const std::string& voicePlayData() const { return _voicePlayData; }
    // [0] the logo voice, [1] the title voice.
    const std::array<std::string, 2>& audioFileName() const { return _audioFileName; }
    void setAudioFileName(std::size_t index, std::string name);
    int changeBGMVol() const { return _changeBGMVol; }

private:
    void fadeTitle(double toAlpha, std::function<void()> next);
    void showTitlePicture(const char* name);

    const Outlets& outlets_;
    Hooks hooks_;
    RK::BGMusic* _bgm = nullptr;  // the sound cache's player, not owned
    std::string _bgmFileName;
    RK::SEffect* _se = nullptr;   // likewise
    int _sePlayId = 0;
    RK::BGMusic* _voice = nullptr;  // likewise
    std::shared_ptr<VoiceEndListener> _voiceListener;      // owned; detaches itself when freed
    std::shared_ptr<VoiceEndListener> _voiceClipListener;  // the queue's current clip
    std::uint64_t _voiceDelayTask = 0;                     // pending queue delay (main loop id), 0: none
    std::string _voicePlayData;
    std::array<std::string, 2> _audioFileName;
    int _changeBGMVol = 100;
    platform::AudioSessionDelegate audioSessionDelegate_;
    Lifeline lifeline_;  // declared last: ended first, before any field goes
};

}  // namespace app
