#pragma once
// The controller's avatar view on the avatar subsystem's EAGLView: made for
// each game screen when the backend can give it a GL context, the logging
// placeholder otherwise.
#include <functional>
#include <string>

#include "app/AvatarView.h"

namespace app {

struct EAGLAvatarHooks {
    // "http://" + the application host, for the part URLs.
    std::function<std::string()> applicationBase;
    // The client's user agent, sent with every part fetch.
    std::function<std::string()> userAgent;
    int shortTimeoutSeconds = 15;  // a part's time limit in the usual mode
};

// The views it makes share one timeout mode, which a page may flip on one
// screen and rely on in the next.
AvatarViewFactory makeEAGLAvatarViewFactory(EAGLAvatarHooks hooks);

}  // namespace app
