/*
 * Receives the application's lifecycle events and passes them to the main controller, which it
 * creates at construction and owns. On launch it puts the controller's view in the main window,
 * starts ad-conversion and install-attribution tracking, and records the first launch in
 * preferences. It then registers for notifications. Activation changes are forwarded to the
 * controller, and termination releases the ad-conversion tracker. The open-URL and notification
 * callbacks only write a log line.
 */
#include "app/MyWebAppDelegate.h"

#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/SystemVersion.h"

namespace app {

MyWebAppDelegate::MyWebAppDelegate(AppConfig config)
    : viewController_(std::make_unique<MyWebViewController>(std::move(config))) {}

bool MyWebAppDelegate::didFinishLaunching() {
    // window_ stays null until this point.
    window_ = &services::windowing().mainWindow();
    // The first view() call builds the interface views and runs viewDidLoad, so the screen exists
    // before any tracking starts.
    window_->addSubview(viewController_->view());

    viewController_->adConversionInit();
    viewController_->adConversionRunInitial();

    services::trackers().call(platform::TrackerKind::InstallAttribution, "start",
                              {kInstallAttributionAppId, kInstallAttributionKey});

    auto& prefs = services::prefs();
    // The flag is set and flushed at once, so this block runs on one launch only; the first-launch
    // event is sent only when the system major version is above 5 (6 sends it, 5 does not).
    if (!prefs.boolForKey(kKeyFirstStarted)) {
        prefs.setBool(kKeyFirstStarted, true);
        prefs.flush();
        if (platform::currentSystemMajorVersion() > 5) {
            services::trackers().call(platform::TrackerKind::AppEvents, "logEvent", {kFirstLaunchEvent});
        }
    }

    registerForNotifications();
    // Launch always reports success.
    return true;
}

void MyWebAppDelegate::applicationWillResignActive() { viewController_->willResignActive(); }
void MyWebAppDelegate::applicationDidBecomeActive() { viewController_->didBecomeActive(); }
void MyWebAppDelegate::applicationWillTerminate() { viewController_->adConversionRelease(); }

// The notification and hand-over pieces belong to the sharing and
// notification subsystem; until it is built they only log.
bool MyWebAppDelegate::handleOpenURL(const std::string& url) {
    platform::log("delegate: handleOpenURL %s (not built in)", url.c_str());
    // False tells the system that the URL was not handled.
    return false;
}

void MyWebAppDelegate::registerForNotifications() {
    platform::log("delegate: register for notifications, types 7 (not built in)");
}

void MyWebAppDelegate::didRegisterUserNotificationSettings() {
    platform::log("delegate: register for remote notifications (not built in)");
}

void MyWebAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const std::string&) {
    platform::log("delegate: device token upload (not built in)");
}

}  // namespace app
