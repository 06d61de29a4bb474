#pragma once
// A fresh app home behind an installed headless backend, for the tests that
// find their directories through the platform; the previous backend comes
// back when it goes.
#include <string>

#include "platform/Backend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/TemporaryHome.h"

namespace avatartest {

class HeadlessHome {
public:
    HeadlessHome() : backend_(home_.path()), previous_(platform::setBackend(&backend_)) {}
    ~HeadlessHome() { platform::setBackend(previous_); }
    HeadlessHome(const HeadlessHome&) = delete;
    HeadlessHome& operator=(const HeadlessHome&) = delete;

    const std::string& path() const { return home_.path(); }

private:
    platform::headless::TemporaryHome home_;
    platform::headless::HeadlessBackend backend_;
    platform::Backend* previous_;
};

}  // namespace avatartest
