// The controller's footer entry points (FooterBar holds the footer), the
// account take-over button and going back one page (PageHost).
#include "app/MyWebViewController.h"

namespace app {

// Each of these passes the page's query unchanged to FooterBar.
void MyWebViewController::javascript_footerEnable(const Query& q) { footer_.javascript_footerEnable(q); }
void MyWebViewController::javascript_footerEnableFlg(const Query& q) { footer_.javascript_footerEnableFlg(q); }
void MyWebViewController::javascript_footerImgFlg(const Query& q) { footer_.javascript_footerImgFlg(q); }
void MyWebViewController::javascript_setFooterEventFlg(const Query& q) { footer_.javascript_setFooterEventFlg(q); }
void MyWebViewController::javascript_changeFooterImgHomeChar(const Query& q) {
    footer_.javascript_changeFooterImgHomeChar(q);
}

// Each footer button reports its own constant to footerTap, which decides what the tap does.
void MyWebViewController::goFooterReturn() { footer_.footerTap(kFooterReturn); }
void MyWebViewController::goFooterGacha() { footer_.footerTap(kFooterGacha); }
void MyWebViewController::goFooterEvent() { footer_.footerTap(kFooterEvent); }
void MyWebViewController::goFooterPelora() { footer_.footerTap(kFooterPelora); }
void MyWebViewController::goFooterShop() { footer_.footerTap(kFooterShop); }
void MyWebViewController::goFooterMenu() { footer_.footerTap(kFooterMenu); }

// Both go to the page host, which holds the page and its history.
void MyWebViewController::goTitleHikitsugi() { pageHost_.goTitleHikitsugi(); }
void MyWebViewController::javascript_webviewBack() { pageHost_.javascript_webviewBack(); }

}  // namespace app
