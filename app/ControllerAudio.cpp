// The controller's sound and volume-dialog entry points, as the action table
// and the other concerns call them: each hands over to the audio director or
// the option view. The director's hooks reach back into the controller here.
#include "app/MyWebViewController.h"

namespace app {

AudioDirector::Hooks MyWebViewController::audioHooks() {
    return {
        .evaluateScript = [this](const std::string& script) { evaluateScript(script); },
        .titleInit = [this] { titleInit(); },
        .titleToucheReady = [this](int state) { titleFlow_->awaitTouch(state); },
    };
}

void MyWebViewController::initAudio() { audio_.initAudio(); }
void MyWebViewController::setChangeBGMVol(int percentage) { audio_.setChangeBGMVol(percentage); }
void MyWebViewController::resetChangeBGMVol() { audio_.resetChangeBGMVol(); }
void MyWebViewController::javascript_playBGM(const Query& q) { audio_.javascript_playBGM(q); }
void MyWebViewController::javascript_stopBGM() { audio_.javascript_stopBGM(); }
void MyWebViewController::javascript_playSE(const Query& q) { audio_.javascript_playSE(q); }
void MyWebViewController::javascript_stopSE() { audio_.javascript_stopSE(); }
void MyWebViewController::javascript_playVoice(const Query& q) { audio_.javascript_playVoice(q); }
void MyWebViewController::javascript_stopVoice() { audio_.javascript_stopVoice(); }
void MyWebViewController::playVoice() { audio_.playVoice(); }
void MyWebViewController::playVoiceItem(const VoiceItem& item) { audio_.playVoiceItem(item); }
void MyWebViewController::chooseTitleVoices() { audio_.chooseTitleVoices(); }
void MyWebViewController::startLogoVoice() { audio_.startLogoVoice(); }
void MyWebViewController::logoVoiceEnd() { audio_.logoVoiceEnd(); }
void MyWebViewController::startTitleMusicAndVoice() { audio_.startTitleMusicAndVoice(); }
void MyWebViewController::titleVoiceEnd() { audio_.titleVoiceEnd(); }

// The dialog lives in the interface's views: they are built first.
void MyWebViewController::javascript_volChange(const Query& q) {
    view();
    optionView_.javascript_volChange(q);
}
void MyWebViewController::addOptionView() {
    view();
    optionView_.addOptionView();
}
platform::ui::ImagePtr MyWebViewController::addOptionView_LoadImage(const std::string& name, double sx, double sy,
                                                                    int stretch) {
    return optionView_.addOptionView_LoadImage(name, sx, sy, stretch);
}
void MyWebViewController::removeOptionView() { optionView_.removeOptionView(); }
void MyWebViewController::buttonAction(platform::ui::View& sender) { optionView_.buttonAction(sender); }
void MyWebViewController::sliderChanged(platform::ui::Slider& slider) { optionView_.sliderChanged(slider); }

}  // namespace app
