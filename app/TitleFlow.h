#pragma once
// The title sequence of the game screen: loadApp (the title image alone,
// the maker logo fading in), the caution and title pictures' taps, and
// titleInit (the version check under the checking box, then the loading
// screen and either the wait for a tap on the title or the download at
// once). Restarts through the shell's own triggers are counted.
//
// Main thread only: the voices that lead from the logo on report through
// the main loop, and the download worker's state stays in DownloadFlow.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include <functional>

#include "app/AppConfig.h"
#include "app/DownloadFlow.h"
#include "app/Lifeline.h"
#include "app/Outlets.h"

namespace app {

// The title picture's view tag (its taps lead the title sequence on).
inline constexpr int kTagImageTitle = 100;

class TitleFlow {
public:
    // What the title asks of the rest of the screen.
    struct Hooks {
        std::function<void()> startLoading;             // the checking box up
        std::function<void()> endLoading;               // and down
        std::function<void()> showVersionCheckFailed;   // the alerts of the version check
        std::function<void()> showUpdateRequired;
        std::function<void()> openPageHost;             // the game's pages instead of the title
        std::function<void()> chooseTitleVoices;        // picks and preloads the logo and title voices
        std::function<void()> startLogoVoice;           // once the logo is in
        std::function<void()> startTitleMusicAndVoice;  // once the version is known to be current
        // True, and the logo's fade-in marked as started, the first time
        // after the fade was reset; false while it stands.
        std::function<bool()> claimLogoFade;
    };

    TitleFlow(const AppConfig& config, const Outlets& outlets, DownloadFlow& downloads, Hooks hooks);
    ~TitleFlow();
    TitleFlow(const TitleFlow&) = delete;
    TitleFlow& operator=(const TitleFlow&) = delete;

    void loadApp();
    void titleInit();
    // loadApp through the shell's own triggers (activation, bridge, alerts),
    // counted so the start-up latch can be checked whatever loadApp does.
    void restartTitleFlow();
    int titleFlowStarts() const { return titleFlowStarts_; }
    // viewDidLoad: no title shown, no tap awaited.
    void resetForLaunch();
    // Activation: the first one after the view loaded, or any while the
    // title was never shown, starts the title flow.
    void becameActive();
    // The caution (1) or the title (2) picture is up: the next tap on it
    // leads on.
    void awaitTouch(int state);
    // A touch that began in the view with this tag ended.
    void touchEnded(int tag);

    int farstViewInitState() const { return _farstViewInitState; }
    void setFarstViewInitState(int state) { _farstViewInitState = state; }
    bool titleToucheFlg() const { return _titleToucheFlg; }
    void setTitleToucheFlg(bool on) { _titleToucheFlg = on; }
    // 0: no picture to tap, 1: the caution picture, 2: the title picture.
    int titleToucheState() const { return _titleToucheState; }
    void setTitleToucheState(int state) { _titleToucheState = state; }
    bool tittleShowFlg() const { return _tittleShowFlg; }
    void setTittleShowFlg(bool on) { _tittleShowFlg = on; }

private:
    void titleAfterVersionCheck();
    void fadeInLogo();

    const AppConfig& config_;
    const Outlets& outlets_;
    DownloadFlow& downloads_;
    Hooks hooks_;
    Lifeline lifeline_;
    int _farstViewInitState = 0;
    bool _titleToucheFlg = false;
    int _titleToucheState = 0;
    bool _tittleShowFlg = false;
    int titleFlowStarts_ = 0;
};

}  // namespace app
