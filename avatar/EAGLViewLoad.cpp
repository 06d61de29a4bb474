// The avatar view's loads: the requests a look change makes go to the
// loader's worker, and each outcome comes back, in order, to be applied on
// the main thread: layers, model, motions, part visibility, then the first
// emotion and the delegate's report.
#include <iterator>

#include "avatar/AvatarRenderer.h"
#include "avatar/EAGLView.h"
#include "avatar/PartTables.h"

namespace avatar {

std::vector<PartRequest> EAGLView::changeParts() {
    PartChange change = avatar::changeParts(requested_, look_, settings_.loader.applicationBase);
    requested_ = std::move(change.requested);
    return std::move(change.requests);
}

void EAGLView::changeBaseExecute(std::vector<PartRequest> requests,
                                 std::optional<CacheClock::time_point> expireBefore) {
    if (delegate_) delegate_->mesh2dDidStartLoad();
    LoadOrder order;
    order.requests = std::move(requests);
    order.timeoutMode = timeoutMode_->mode;
    order.expireBefore = expireBefore;
    lastTicket_ = loader_->load(std::move(order));
}

void EAGLView::applyFile(const FetchedFile& file) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    if (file.number >= 0 && file.number < kTextureSlots) {
        // A layer whose file could not be had, or is no picture, shows nothing.
        if (!file.ok || !renderer_->loadTexture(file.number, bytes, file.bytes.size()))
            renderer_->clearTexture(file.number);
    } else if (file.number >= kModelNumber && file.number < kFirstMotionFileNumber) {
        // A refused model file keeps the old model.
        if (file.ok) renderer_->loadModel(bytes, file.bytes.size());
    }
}

void EAGLView::apply(LoadOutcome outcome) {
    for (const FetchedFile& file : outcome.files) applyFile(file);
    if (outcome.motions) {
        MotionFiles files;
        for (auto& [id, bytes] : outcome.motions->files)
            files[id] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        renderer_->motions().setMotionFiles(std::move(files));
        renderer_->motions().setEmotions(Emotions(std::make_move_iterator(outcome.motions->emotions.begin()),
                                                  std::make_move_iterator(outcome.motions->emotions.end())));
    }
    loadResult_ = outcome.loadResult;
    renderer_->setLoadResult(loadResult_);
    if (outcome.forgetRequestedPaths) requested_.clear();
    // With loads overlapping, the model stays hidden until the last one asked for is in.
    if (outcome.ticket == lastTicket_) {
        lock_ = false;
        renderer_->setLock(false);
    }
    changeEnd();
    renderer_->motions().stopAll();
    renderer_->playMotion(1);
    if (delegate_) delegate_->mesh2dDidFinishLoad();
}

void EAGLView::changeEnd() {
    renderer_->applyPartVisibility(look_, moveFlags_);
    renderer_->setCheeks(false, false);
}

}  // namespace avatar
