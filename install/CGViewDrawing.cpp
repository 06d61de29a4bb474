// The loading screen's drawing: the centred mark of state 3 and the
// download page of state 4 (picture, mark with percentage, start button).
#include <cstdio>

#include "install/CGView.h"
#include "install/CGViewLayout.h"
#include "platform/ui/Canvas.h"

namespace {

using platform::ui::Canvas;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::Size;

constexpr Color kPercentageColor{0, 0.85, 1.0, 1.0};
constexpr double kPercentageFontSize = 20;
const char* const kPercentageFont = "Arial Bold";

// A null image yields a zero size, so a missing frame or button gets an empty rectangle instead of
// being dereferenced.
Size halfSize(const platform::ui::ImagePtr& image) {
    if (!image) return {};
    return {image->width() * install::kMarkImageScale, image->height() * install::kMarkImageScale};
}

void drawIfAny(Canvas& canvas, const platform::ui::ImagePtr& image, const Rect& dest) {
    if (image) canvas.drawImage(*image, dest);
}

std::string percentageText(int value) {
    char text[16];
    // Sixteen bytes hold any int with its percent sign: "-2147483648%" is twelve characters plus
    // the terminator.
    std::snprintf(text, sizeof text, "%d%%", value);
    return text;
}

}  // namespace

// An index outside the four frames gives a null image and so a zero size.
Size CGView::markFrameSize(int index) const { return halfSize(imageLoading(index)); }

void CGView::stepLoadingMark() {
    // update raises loadingCnt_ on each tick the mark is shown. Once the count reaches the hold
    // count of the current frame, it restarts at 0 and the frame advances, wrapping from 3 to 0.
    // With holds {3, 1, 2, 1}, frame 0 waits for three counts and frame 1 for one.
    if (loadingCnt_ >= imageLoadingNextCnt_[std::size_t(loadingIndex_)]) {
        loadingCnt_ = 0;
        loadingIndex_ = loadingIndex_ >= 3 ? 0 : loadingIndex_ + 1;
    }
}

void CGView::drawRect(Canvas& canvas) {
    const DrawState state = drawState_.load();
    // Until the next tick has loaded the requested state's images there is
    // nothing consistent to draw.
    if (state != drawInitState_.load()) return;
    // Black is set first; the percentage text sets its own colour later.
    canvas.setFillColor(Color::black());
    const Size view = frame().size;
    if (state == DrawState::NowLoading) drawLoadingScreen(canvas, view);
    if (state == DrawState::DownloadPage) drawDownloadPage(canvas, view);
}

void CGView::drawLoadingScreen(Canvas& canvas, Size view) {
    stepLoadingMark();
    drawIfAny(canvas, imageLoading(loadingIndex_), install::centred(view, markFrameSize(loadingIndex_)));
}

void CGView::drawDownloadPage(Canvas& canvas, Size view) {
    // Without a back picture nothing of the page is drawn, neither the mark nor the button, and
    // the touch area is not updated.
    if (!imageBack_) return;
    // The picture's rectangle is sized to leave room for the height of the first mark frame
    // beneath it.
    const Rect picture = install::pictureRect(view, imageBack_->size(), markFrameSize(0).height);
    canvas.drawImage(*imageBack_, picture);
    if (imageFront_) {
        // The front picture is shifted left by imageLeft_, which moveSlide moves between 0 and the
        // picture's width.
        canvas.drawImage(*imageFront_, {picture.x() - imageLeft_, picture.y(), picture.width(), picture.height()});
    }
    const double top = picture.maxY();

    const int shown = downloadParNowNum_.load();
    if (shown < downloadParMax_.load()) {
        stepLoadingMark();
        const Rect mark = install::belowPicture(view, top, markFrameSize(loadingIndex_));
        drawIfAny(canvas, imageLoading(loadingIndex_), mark);
        canvas.setFillColor(kPercentageColor);
        canvas.drawText(percentageText(shown), Font::named(kPercentageFont, kPercentageFontSize),
                        install::percentageBaseline(mark));
        return;
    }
    // The button rectangle is stored as the touch area only here, once the shown percentage has
    // reached the maximum.
    const Rect button = install::belowPicture(view, top, halfSize(imageButton_));
    setTouchNextArea(button);
    drawIfAny(canvas, imageButton_, button);
}
