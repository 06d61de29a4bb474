// The volume dialog's views and its three sliders.
#include "app/OptionView.h"

#include <memory>
#include <vector>

#include "app/Services.h"
#include "app/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/ImageView.h"

namespace app {
namespace {

using platform::ui::Rect;

// Each slider change is flushed at once, so the stored volume does not wait for a later save.
void storeVolume(const char* key, float value) {
    platform::Preferences& prefs = services::prefs();
    prefs.setFloat(key, value);
    prefs.flush();
}

}  // namespace

OptionView::OptionView(AudioDirector& audio, const Outlets& outlets) : audio_(audio), outlets_(outlets) {}

// The cast id is stored before the dialog is built, so the voice slider's samples use this page's
// character.
void OptionView::javascript_volChange(const Query& q) {
    _optionCastId = queryInt(q, "castId");
    addOptionView();
}

platform::ui::ImagePtr OptionView::addOptionView_LoadImage(const std::string& name, double sx, double sy,
                                                           int stretch) const {
    // Scales from the picture's own size; for example, a 40×20 picture at 0.5, 0.5 becomes 20×10.
    // A missing picture or a failed scale gives null.
    auto picture = platform::ui::imageNamed(name);
    if (!picture) return nullptr;
    auto scaled = picture->scaledTo({picture->width() * sx, picture->height() * sy});
    if (!scaled) return nullptr;
    // The cap insets {0, 5, 0, 5} keep those edges unstretched when the filled track is drawn
    // longer than the picture.
    if (stretch == 1) scaled = scaled->withCapInsets({0, 5, 0, 5});
    return scaled;
}

void OptionView::addOptionView() {
    // Each call adds a new overlay and panel. Calling it again stacks another copy, and
    // removeOptionView takes away every copy because it matches by tag.
    if (!outlets_._viewContents) return;
    auto overlay = std::make_shared<platform::ui::View>(outlets_._viewContents->frame());
    overlay->setTag(kTagOptionOverlay);
    overlay->setBackgroundColor({0.3, 0.3, 0.3, 0.5});
    outlets_._viewContents->addSubview(overlay);

    // The panel is centred on the web view's size; without a web view it is placed for a 0×0 size.
    double webW = outlets_._webView ? outlets_._webView->frame().width() : 0;
    double webH = outlets_._webView ? outlets_._webView->frame().height() : 0;
    LayoutRect p = optionPanelFrame(webW, webH);
    auto panel = std::make_shared<platform::ui::View>(Rect(p.x, p.y, p.width, p.height));
    panel->setTag(kTagOptionPanel);
    outlets_._viewContents->addSubview(panel);

    panel->addSubview(std::make_shared<platform::ui::ImageView>(Rect(0, 0, kOptionPanelWidth, kOptionPanelHeight),
                                                                platform::ui::imageNamed("sound_background.png")));
    for (const auto& row : kOptionSliders) {
        auto caption = addOptionView_LoadImage(row.caption, 0.5, 0.5, 0);
        // A missing caption picture still gets an image view, with a 0×0 frame.
        Rect frame(kOptionLeft, row.captionY, caption ? caption->width() : 0, caption ? caption->height() : 0);
        panel->addSubview(std::make_shared<platform::ui::ImageView>(frame, caption));
    }
    auto& prefs = services::prefs();
    // All three sliders run from 0 to 1 and start at the volume stored under their row's key; the
    // tag is what lets sliderChanged tell them apart.
    for (const auto& row : kOptionSliders) {
        auto slider =
            std::make_shared<platform::ui::Slider>(Rect(kOptionLeft, row.sliderY, kOptionSliderWidth, kOptionSliderHeight));
        slider->setTag(row.tag);
        slider->setRange(0, 1);
        slider->setValue(prefs.floatForKey(row.key));
        slider->setContinuous(false);
        slider->setThumbImage(addOptionView_LoadImage("gage_button.png", 0.5, 0.5, 0));
        slider->setMaximumTrackImage(addOptionView_LoadImage("gage_background.png", 0.5, 0.5, 0));
        slider->setMinimumTrackImage(addOptionView_LoadImage("gage_front.png", 0.5, 0.5, 1));
        slider->setMinimumValueImage(addOptionView_LoadImage("gage_min.png", 0.5, 0.5, 0));
        slider->setMaximumValueImage(addOptionView_LoadImage("gage_max.png", 0.5, 0.5, 0));
        slider->setAction([this](platform::ui::Slider& s) { sliderChanged(s); });
        panel->addSubview(slider);
    }

    auto close = addOptionView_LoadImage("fin_font.png", 0.5, 0.5, 0);
    // The button's position comes from the full-size picture, while the button shows the half-size
    // picture made above.
    auto original = platform::ui::imageNamed("fin_font.png");
    LayoutRect b = optionCloseButtonFrame(original ? original->width() : 0, original ? original->height() : 0);
    auto button = std::make_shared<platform::ui::Button>(Rect(b.x, b.y, b.width, b.height));
    button->setTag(kTagOptionClose);
    button->setImage(close);
    button->setAction([this](platform::ui::Button& sender) { buttonAction(sender); });
    panel->addSubview(button);
}

void OptionView::removeOptionView() {
    if (!outlets_._viewContents) return;
    // The matches are collected first and removed afterwards, so the loop never walks a child list
    // that removal is changing.
    std::vector<platform::ui::ViewPtr> doomed;
    for (const auto& child : outlets_._viewContents->subviews()) {
        if (child->tag() == kTagOptionPanel || child->tag() == kTagOptionOverlay) doomed.push_back(child);
    }
    for (const auto& child : doomed) child->removeFromSuperview();
}

void OptionView::buttonAction(platform::ui::View& sender) {
    // Any tag other than the close button's is ignored.
    if (sender.tag() == kTagOptionClose) removeOptionView();
}

void OptionView::sliderChanged(platform::ui::Slider& slider) {
    // The value is read once and used both to sample the sound and to store it. An unknown tag is
    // logged but changes nothing.
    const float value = slider.value();
    platform::log("controller: sliderChanged tag %d value %.2f", slider.tag(), value);
    switch (slider.tag()) {
        case kTagSliderVoice:
            // A sample of the chosen character's voice at the new volume.
            audio_.sampleVoice(_optionCastId, value);
            storeVolume(kKeyVoiceVal, value);
            break;
        case kTagSliderSe:
            audio_.sampleEffect(value);
            storeVolume(kKeySeVal, value);
            break;
        case kTagSliderBgm:
            // The raw value: the ducking comes back with its next change.
            audio_.setRawMusicVolume(value);
            storeVolume(kKeyBgmVal, value);
            break;
        default:
            break;
    }
}

}  // namespace app
