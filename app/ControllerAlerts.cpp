// What each alert tag's button does (Alerts shows the alerts and hands
// the tapped alert's tag back here).
#include "app/MyWebViewController.h"

namespace app {

void MyWebViewController::showAlert(int tag) { alerts_.showAlert(tag); }
void MyWebViewController::alertClickedButtonAtIndex(platform::ui::Alert& alert, int buttonIndex) {
    alerts_.alertClickedButtonAtIndex(alert, buttonIndex);
}

void MyWebViewController::answerAlert(int tag) {
    switch (tag) {
        case kAlertLoadFailed:
            setHome();
            return;
        case kAlertUpdate:
            openOutside(config_.storeWebAddress + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" +
                        std::to_string(config_.storeAppId) + "&mt=8");
            [[fallthrough]];
        case kAlertVersionCheckFailed:
        case kAlertDownloadFailed:
            titleFlow_->setFarstViewInitState(0);
            fades_.setFadeStart(false);
            restartTitleFlow();
            return;
        default:
            return;  // untagged alerts have no answer
    }
}

}  // namespace app
