// The footer's pictures and taps.
#include "app/FooterBar.h"

#include "app/bridge/Callbacks.h"
#include "platform/Log.h"
#include "platform/ui/ImageCodec.h"

namespace app {

FooterBar::FooterBar(const Outlets& outlets, Hooks hooks) : outlets_(outlets), hooks_(std::move(hooks)) {}

// Clears all event flags and set types, restores the default layouts and disables the footer; the
// button pictures are not redrawn here.
void FooterBar::reset() {
    _footerEventFlg.fill(false);
    _footerSetType.fill(0);
    _footerLayouts = defaultFooterLayouts();
    _footerEnable = false;
}

void FooterBar::setFooterEventFlg(int button, bool flag) {
    if (button < 0 || button >= kFooterButtonCount) return;
    _footerEventFlg[button] = flag;
}

// The picture name comes from the layouts, the button's set type, its event flag and the column
// (callers pass 0 when enabled, 1 when disabled); an empty name clears the image.
void FooterBar::setFooterPicture(int button, int column) {
    auto buttons = outlets_.footerButtons();
    if (button < 0 || button >= kFooterButtonCount || !buttons[button]) return;
    std::string name = footerPicture(_footerLayouts, button, _footerSetType[button], _footerEventFlg[button], column);
    buttons[button]->setImage(name.empty() ? nullptr : platform::ui::imageNamed(name));
}

void FooterBar::javascript_footerEnable(const Query& q) {
    _footerEnable = queryFlag(q, "flg");
    // Redraws all buttons for the new state.
    for (int i = 0; i < kFooterButtonCount; ++i) setFooterPicture(i, _footerEnable ? 0 : 1);
}

// Sets only the flag: the pictures keep their current look.
void FooterBar::javascript_footerEnableFlg(const Query& q) { _footerEnable = queryFlag(q, "flg"); }

void FooterBar::javascript_footerImgFlg(const Query& q) {
    int id = queryInt(q, "id");
    if (id < 0 || id >= kFooterButtonCount) return;
    setFooterPicture(id, queryFlag(q, "flg") ? 0 : 1);
}

void FooterBar::javascript_setFooterEventFlg(const Query& q) {
    int id = queryInt(q, "id");
    if (id < 0 || id >= kFooterButtonCount) {
        platform::log("footer: event flag for button %d ignored (buttons are 0..5)", id);
        return;
    }
    _footerEventFlg[id] = queryFlag(q, "flg");
}

void FooterBar::javascript_changeFooterImgHomeChar(const Query& q) {
    // The flag chooses set type 2 or 0 for the Pelora button, redrawn at once in the column
    // matching the enable state.
    _footerSetType[kFooterPelora] = queryFlag(q, "flg") ? 2 : 0;
    setFooterPicture(kFooterPelora, _footerEnable ? 0 : 1);
}

// A tap does nothing without a web view or while the footer is disabled.
void FooterBar::footerTap(int number) {
    if (!outlets_._webView || !_footerEnable) return;
    hooks_.evaluateScript(script::footerFunc(number));
}

}  // namespace app
