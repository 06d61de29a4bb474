#pragma once
// libcurl's process-wide set-up, done once before the first handle of any
// kind exists. libcurl's global state is never torn down: transfers may run
// on background threads until the process ends.
namespace RK {

void initCurlOnce();

}  // namespace RK
