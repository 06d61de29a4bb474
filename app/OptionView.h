#pragma once
// The volume dialog: dimming overlay, panel, captions, three sliders and the
// close button, built on demand inside the content container. Each slider
// stores its volume and lets it be heard through the audio director. Main
// thread only.
#include <string>

#include "app/AudioDirector.h"
#include "app/OptionViewLayout.h"
#include "app/Outlets.h"
#include "app/bridge/Query.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

namespace app {

class OptionView {
public:
    // Both are the controller's and outlive this dialog.
    OptionView(AudioDirector& audio, const Outlets& outlets);
    OptionView(const OptionView&) = delete;
    OptionView& operator=(const OptionView&) = delete;

    // Opens the dialog; the voice slider samples the page's castId.
    void javascript_volChange(const Query& q);
    // Builds the dialog; nothing without the content container.
    void addOptionView();
    // A bundle picture scaled by sx, sy; stretch 1 stretches its middle
    // (the slider's filled track). Null when the picture is missing.
    platform::ui::ImagePtr addOptionView_LoadImage(const std::string& name, double sx, double sy, int stretch) const;
    void removeOptionView();
    // The dialog's button: the close button closes it.
    void buttonAction(platform::ui::View& sender);
    void sliderChanged(platform::ui::Slider& slider);

    int optionCastId() const { return _optionCastId; }

private:
    AudioDirector& audio_;
    const Outlets& outlets_;
    int _optionCastId = 0;
};

}  // namespace app
