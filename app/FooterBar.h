#pragma once
// The footer bar under the page: which picture each of the six buttons
// shows, whether taps reach the page, and the tap itself. Main thread only.
#include <array>
#include <functional>
#include <string>

#include "app/FooterPictures.h"
#include "app/Outlets.h"
#include "app/bridge/Query.h"

namespace app {

class FooterBar {
public:
    struct Hooks {
        // Evaluates a script in the page (no-op without a web view).
        std::function<void(const std::string& script)> evaluateScript;
    };

    FooterBar(const Outlets& outlets, Hooks hooks);

    // A new game screen: every button plain, taps off.
    void reset();

    void javascript_footerEnable(const Query& q);
    void javascript_footerEnableFlg(const Query& q);
    void javascript_footerImgFlg(const Query& q);
    void javascript_setFooterEventFlg(const Query& q);
    void javascript_changeFooterImgHomeChar(const Query& q);
    // A tap on footer button `number` (FooterButton), passed to the page
    // while the footer is enabled.
    void footerTap(int number);

    bool footerEnable() const { return _footerEnable; }
    void setFooterEnable(bool enabled) { _footerEnable = enabled; }
    const FooterLayouts& footerLayouts() const { return _footerLayouts; }
    const std::array<int, kFooterButtonCount>& footerSetType() const { return _footerSetType; }
    const std::array<bool, kFooterButtonCount>& footerEventFlg() const { return _footerEventFlg; }
    // Out-of-range buttons are ignored.
    void setFooterEventFlg(int button, bool flag);

private:
    void setFooterPicture(int button, int column);

    const Outlets& outlets_;
    Hooks hooks_;
    bool _footerEnable = false;
    FooterLayouts _footerLayouts{};
    std::array<int, kFooterButtonCount> _footerSetType{};
    std::array<bool, kFooterButtonCount> _footerEventFlg{};
};

}  // namespace app
