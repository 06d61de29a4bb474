// The controller's curtain entry points (Fades holds the curtain).
#include "app/MyWebViewController.h"

namespace app {

void MyWebViewController::javascript_setFadeOut(const Query& q) { fades_.javascript_setFadeOut(q); }
void MyWebViewController::javascript_setFadeIn(const Query& q) { fades_.javascript_setFadeIn(q); }

}  // namespace app
