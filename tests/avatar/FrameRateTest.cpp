// The draw rate by hardware name, and which "fps" values may start a timer.
#include <gtest/gtest.h>

#include <optional>

#include "avatar/FrameRate.h"

namespace {

TEST(AvatarFrameRate, MachineNamesPickTheirRateTheLastMatchWinning) {
    const struct {
        const char* machine;
        int fps;
    } cases[] = {
        {"iPad2,5", 20},      // "ipad2," without regard to case
        {"iPhone10,3", 30},   // "iphone1," is no part of "iphone10,"
        {"iPhone4,1", 10},    {"iPod5,1", 20},  {"IPOD4,1", 10},
        {"iPad1,1", 10},      {"iPad3,1", 30},  {"", 30},
        {"iPod5,iPad1,", 10},  // both match: the later key in the table wins
    };
    for (const auto& c : cases) EXPECT_EQ(avatar::frameRateForMachine(c.machine), c.fps) << c.machine;
}

TEST(AvatarFrameRate, OnlyPositiveNumbersAreRates) {
    const struct {
        const char* text;
        std::optional<int> fps;
    } cases[] = {
        {"30", 30}, {"15fps", 15}, {" 20", 20}, {"0", std::nullopt}, {"-5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}, {"5000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(avatar::readFrameRate(c.text), c.fps) << '"' << c.text << '"';
}

}  // namespace
