// The one-button alerts: their texts, and the hold on each alert from
// showing until its button is tapped.
#include "app/Alerts.h"

#include "app/Services.h"
#include "platform/Log.h"

namespace app {
namespace {

struct AlertText {
    int tag;
    const char* title;
    const char* message;
    const char* button;
};

constexpr const char* kFailedTitle = "※通信に失敗しました※";
constexpr const char* kFailedMessage = "通信の状態を確認し、電波の状態が良いところでもう一度お試しください";

constexpr AlertText kAlerts[] = {
    {kAlertLoadFailed, kFailedTitle, kFailedMessage, "マイページへ"},
    {kAlertUpdate, "※アップデート※", "最新版が公開されています\nバージョンアップしてください", "更新"},
    {kAlertVersionCheckFailed, kFailedTitle, kFailedMessage, "TOPへ"},
    {kAlertDownloadFailed, kFailedTitle, kFailedMessage, "TOPへ"},
};

}  // namespace

Alerts::Alerts(Hooks hooks) : hooks_(std::move(hooks)) {}

Alerts::~Alerts() {
    for (auto& alert : alerts_) alert->setDelegate(nullptr);
}

void Alerts::showAlert(int tag) {
    const AlertText* text = nullptr;
    for (const auto& row : kAlerts) {
        if (row.tag == tag) text = &row;
    }
    if (!text) {
        platform::log("controller: no alert with tag %d", tag);
        return;
    }
    auto alert = std::make_shared<platform::ui::Alert>(text->title, text->message, this,
                                                       std::vector<std::string>{text->button});
    alert->setTag(tag);
    alerts_.push_back(alert);
    if (!alert->show()) platform::log("controller: alert %d could not be shown", tag);
}

void Alerts::alertClickedButtonAtIndex(platform::ui::Alert& alert, int) {
    int tag = alert.tag();
    // The alert is still inside its own tap: release our hold on it later.
    // The task holds nothing of this part, so it needs no guard.
    for (auto it = alerts_.begin(); it != alerts_.end(); ++it) {
        if (it->get() != &alert) continue;
        std::shared_ptr<platform::ui::Alert> keep = std::move(*it);
        alerts_.erase(it);
        services::mainLoop().post([keep] {});
        break;
    }
    if (hooks_.answered) hooks_.answered(tag);
}

}  // namespace app
