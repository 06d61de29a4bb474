#pragma once
// The one-button alerts of the game screen: each tag's text, the alerts
// now shown, and the hand-over of a tapped button's tag to whoever routes
// the answers. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Alert.h"

namespace app {

// Alert tags and their answers.
enum AlertTag : int { kAlertLoadFailed = 2, kAlertUpdate = 3, kAlertVersionCheckFailed = 4, kAlertDownloadFailed = 5 };

class Alerts final : public platform::ui::AlertDelegate {
public:
    struct Hooks {
        // A button of an alert was tapped; the tag says which alert.
        std::function<void(int tag)> answered;
    };

    explicit Alerts(Hooks hooks);
    ~Alerts() override;
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // Shows the alert of that tag; an unknown tag is logged and shows nothing.
    void showAlert(int tag);
    void alertClickedButtonAtIndex(platform::ui::Alert& alert, int buttonIndex) override;

private:
    Hooks hooks_;
    std::vector<std::shared_ptr<platform::ui::Alert>> alerts_;
};

}  // namespace app
