// The controller's entry points into its title and download parts: the
// action table, the delegate and the tests call them on the controller.
#include <utility>

#include "app/MyWebViewController.h"

namespace app {

void MyWebViewController::loadApp() { titleFlow_->loadApp(); }

void MyWebViewController::titleInit() { titleFlow_->titleInit(); }

void MyWebViewController::restartTitleFlow() { titleFlow_->restartTitleFlow(); }

void MyWebViewController::dispatchAfterDownload() { downloadFlow_->dispatchAfterDownload(); }

void MyWebViewController::scheduleDispatchAfterDownload() { downloadFlow_->scheduleDispatchAfterDownload(); }

std::shared_ptr<CGView> MyWebViewController::viewDraw() const { return downloadFlow_->viewDraw(); }

void MyWebViewController::setViewDraw(std::shared_ptr<CGView> view) { downloadFlow_->setViewDraw(std::move(view)); }

std::shared_ptr<DispatchSemaphore> MyWebViewController::semaphore() const { return downloadFlow_->semaphore(); }

void MyWebViewController::setSemaphore(std::shared_ptr<DispatchSemaphore> semaphore) {
    downloadFlow_->setSemaphore(std::move(semaphore));
}

}  // namespace app
