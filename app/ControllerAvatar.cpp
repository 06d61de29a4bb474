// The controller's avatar entry points (AvatarHost answers the avatar
// view's load reports).
#include "app/MyWebViewController.h"

namespace app {

void MyWebViewController::mesh2dDidStartLoad() { avatarHost_.mesh2dDidStartLoad(); }
void MyWebViewController::mesh2dDidFinishLoad() { avatarHost_.mesh2dDidFinishLoad(); }

}  // namespace app
