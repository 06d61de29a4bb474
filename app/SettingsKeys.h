#pragma once
// The persisted settings' defaults and the deployment identifiers of the
// tracking services. The keys themselves are install/SettingsKeys.h, seen
// here under their plain names.
#include "install/SettingsKeys.h"
#include "platform/Preferences.h"

namespace app {

using namespace install::settings_keys;

// The six registered defaults; the other four keys start absent.
void registerSettingsDefaults(platform::Preferences& prefs);

// The application's own URL scheme.
inline constexpr const char* kAppUrlScheme = "tarvel-pelora-browser";
// Tracking-service identifiers of this deployment.
inline constexpr const char* kAdConversionAccount = "20150001";
inline constexpr const char* kInstallAttributionAppId = "31001";
inline constexpr const char* kInstallAttributionKey = "5f0e2a9c7b1d4e3fa8c6b2d1e0f9a7c3";
inline constexpr const char* kAppEventsAppId = "100000000000001";
inline constexpr const char* kFirstLaunchEvent = "first_app_launchar";

}  // namespace app
