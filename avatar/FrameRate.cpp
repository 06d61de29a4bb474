/*
 * Picks how often the avatar is drawn from a hardware name or from a page's "fps" text. The name
 * is lower-cased and scanned against a table of name fragments, with 30 as the fallback. A page's
 * value counts only when its leading integer lies in 1 ... 1000.
 */
#include "avatar/FrameRate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "avatar/PartNumbers.h"

namespace avatar {
namespace {

struct MachineRate {
    std::string_view key;  // lower case
    int fps;
};

// The trailing comma keeps "iphone1," out of "iphone10,3", which therefore stays at 30. A name
// matching more than one key takes the rate of the later entry.
constexpr MachineRate kMachineRates[] = {
    {"iphone4,", 10}, {"iphone3,", 10}, {"iphone2,", 10}, {"iphone1,", 10}, {"ipod5,", 20}, {"ipod4,", 10},
    {"ipod3,", 10},   {"ipod2,", 10},   {"ipod1,", 10},   {"ipad2,", 20},   {"ipad1,", 10},
};

constexpr int kMaxFrameRate = 1000;

}  // namespace

int frameRateForMachine(std::string_view machine) {
    std::string lower(machine);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A name that contains no key keeps this rate.
    int fps = kDefaultFrameRate;
    for (const MachineRate& rate : kMachineRates) {
        if (lower.find(rate.key) != std::string::npos) fps = rate.fps;
    }
    return fps;
}

std::optional<int> readFrameRate(std::string_view text) {
    const std::optional<int> value = readLeadingInt(text);
    // A value of 0, a negative value, one above 1000, or text with no leading integer gives null.
    if (!value || *value <= 0 || *value > kMaxFrameRate) return std::nullopt;
    return value;
}

}  // namespace avatar
