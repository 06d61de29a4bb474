// The avatar view's bridge actions: a page loads and changes the look,
// plays emotions, moves the mouth and cheeks, switches the avatar on or off
// and trims the part cache.
#include <charconv>
#include <optional>
#include <string_view>

#include "avatar/AvatarFrameLoop.h"
#include "avatar/AvatarRenderer.h"
#include "avatar/EAGLView.h"
#include "avatar/StateFile.h"
#include "platform/Log.h"

namespace avatar {
namespace {

// A value's leading decimal integer, as the page's numbers are read; null
// when the key is missing, 0 when the text holds no number or too large a one.
std::optional<long long> numberOf(const Query& query, std::string_view key) {
    const auto it = query.find(std::string(key));
    if (it == query.end()) return std::nullopt;
    const std::string& text = it->second;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        if (!text.empty())
            platform::log("avatar: \"%.64s\" is no number for %.32s; 0 is used", text.c_str(), it->first.c_str());
        return 0;
    }
    return value;
}

int intOf(const Query& query, std::string_view key) {
    const std::optional<long long> value = numberOf(query, key);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return 0;
    return static_cast<int>(*value);
}

bool has(const Query& query, std::string_view key) { return query.count(std::string(key)) != 0; }

}  // namespace

void EAGLView::load(const Query& query) {
    page_ = 1;
    renderer_->setLip(false);
    change(query);
}

void EAGLView::change(const Query& query) {
    lock_ = true;
    renderer_->setLock(true);
    if (has(query, "state")) {
        avatarType_ = intOf(query, "state");
        renderer_->setAvatarType(avatarType_);
    }
    if (has(query, "fps")) frames_->setFrameRate(query.at("fps"));
    std::optional<CacheClock::time_point> expireBefore;
    if (has(query, "cache_date")) expireBefore = readCacheDate(query.at("cache_date"));
    if (has(query, "timeout")) {
        // Only the mode flips: the page repeats its change afterwards, and
        // hears nothing for this one. The lock stays until that load ends.
        timeoutMode_->mode = timeoutMode_->mode == TimeoutMode::Short ? TimeoutMode::Long : TimeoutMode::Short;
        if (expireBefore) loader_->expire(*expireBefore);
        return;
    }
    applyLookQuery(query, look_, moveFlags_);
    changeBaseExecute(changeParts(), expireBefore);
}

void EAGLView::motion(const Query& query) {
    if (has(query, "number")) renderer_->playMotion(intOf(query, "number"));
    if (has(query, "lip")) renderer_->setLip(intOf(query, "lip") != 0);
    bool blush = renderer_->blush(), sweat = renderer_->sweat();
    if (has(query, "cheek_1")) blush = intOf(query, "cheek_1") != 0;
    if (has(query, "cheek_2")) sweat = intOf(query, "cheek_2") != 0;
    renderer_->setCheeks(blush, sweat);
}

void EAGLView::switchState(const Query& query) {
    if (intOf(query, "state") == 1) {
        enable_ = 1;
        if (!settings_.statePath.empty()) writeStateFile(settings_.statePath, true);
        resume();
        if (loadResult_ != 0) return;
        // The last load failed (or none ran): the current look is loaded again.
        lock_ = true;
        renderer_->setLock(true);
        changeBaseExecute(changeParts(), std::nullopt);
        return;
    }
    enable_ = 0;
    if (!settings_.statePath.empty()) writeStateFile(settings_.statePath, false);
    pause();
}

void EAGLView::cache(const Query& query) {
    const std::optional<long long> size = numberOf(query, "size");
    if (!size) return;
    if (*size < 0) {
        platform::log("avatar: cache size %lld refused; the cache is left as it is", *size);
        return;
    }
    loader_->trim(static_cast<std::uint64_t>(*size));
}

}  // namespace avatar
