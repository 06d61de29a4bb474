// Touch routing: the controller hears every touch its views pass on. The
// view in which a touch began decides what its end does.
#include "app/MyWebViewController.h"

namespace app {

void MyWebViewController::touchesBegan(const platform::ui::Touches& touches) { downloadFlow_->touchesBegan(touches); }

void MyWebViewController::touchesMoved(const platform::ui::Touches& touches) { downloadFlow_->touchesMoved(touches); }

void MyWebViewController::touchesEnded(const platform::ui::Touches& touches) {
    if (touches.empty()) return;
    const platform::ui::Touch& touch = touches.front();
    platform::ui::Point location = touch.locationIn(outlets_._viewContents.get());
    auto began = touch.view.lock();
    int tag = began ? began->tag() : 0;

    if (tag == kTagOptionOverlay) removeOptionView();

    titleFlow_->touchEnded(tag);
    downloadFlow_->touchesEnded(touches, location);
}

}  // namespace app
