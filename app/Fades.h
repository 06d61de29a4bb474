#pragma once
// The curtain over the page (the fade view of the interface description):
// fades to opaque and back on the page's request, each ending in its
// script, and whether the title sequence's logo fade has started.
// Main thread only.
#include <functional>
#include <string>

#include "app/Lifeline.h"
#include "app/Outlets.h"
#include "app/bridge/Query.h"

namespace app {

class Fades {
public:
    struct Hooks {
        // Evaluates a script in the page (no-op without a web view).
        std::function<void(const std::string& script)> evaluateScript;
    };

    Fades(const Outlets& outlets, Hooks hooks);
    ~Fades();
    Fades(const Fades&) = delete;
    Fades& operator=(const Fades&) = delete;

    void javascript_setFadeOut(const Query& q);
    void javascript_setFadeIn(const Query& q);

    // Set once the logo has begun to fade in; cleared to show it again.
    bool fadeStart() const { return _fadeStart; }
    void setFadeStart(bool started) { _fadeStart = started; }

private:
    void fade(const Query& q, double toAlpha, const char* script);

    const Outlets& outlets_;
    Hooks hooks_;
    Lifeline lifeline_;
    bool _fadeStart = false;
};

}  // namespace app
