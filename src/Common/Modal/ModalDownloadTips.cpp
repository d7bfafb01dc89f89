/*
 * Shows tips and progress during a download, then lets a routine wait for the start tap.
 * Initialize puts the panel into its progress view and fills the tips, UpdateDownloadProgress
 * refreshes the figures, and WaitStart swaps the progress for the start button. Page turning runs
 * apart from these on a timer, and _disposer holding a value is what marks it as running.
 */
#include "src/Common/Modal/ModalDownloadTips.h"

#include "src/Common/Modal/ParameterCheck.h"
#include "src/Common/UI/ScrollSnapRect.h"
#include "src/Common/View/Gauge.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::Modal {

void ModalDownloadTips::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    if (_progressParent) _progressParent->SetActive(true);
    if (_startButton) _startButton->gameObject()->SetActive(false);
    InitializeTips(Model::TipsModelList().TipsModels);
}

void ModalDownloadTips::StartAutoScrollSnap() {
    if (_disposer) return;
    // Interval takes seconds: 10000 / 1000.0 gives 10.0, and the decimal divisor would keep
    // fractions of a second too.
    _disposer = Rx::Observable<>::Interval(INTERVAL_SHOW_NEXT_LOADING_PANEL_MS / 1000.0).Subscribe([this](long) {
        if (_scrollSnapRect) _scrollSnapRect->ShowNextRight(true);
    });
}

void ModalDownloadTips::StopAutoScrollSnap() {
    if (!_disposer) return;
    _disposer->Dispose();
    // StartAutoScrollSnap returns early while a value is held, so without this reset the timer
    // could not be started again.
    _disposer.reset();
}

void ModalDownloadTips::UpdateDownloadProgress(const WaitingBoard::DownloadProgress& progress) {
    SetText(_progressText, std::to_string(progress.LoadCount) + " / " + std::to_string(progress.LoadMax));
    if (_gauge) _gauge->SetGaugeRange(progress.GaugeValue / progress.GaugeMax);
    SetText(_detailsText, progress.DetailsText);
}

Engine::Routine ModalDownloadTips::WaitStart() {
    if (_progressParent) _progressParent->SetActive(false);
    _isTapped = false;
    if (_startButton) {
        _startButton->gameObject()->SetActive(true);
        // Clears the listener of an earlier wait, which would otherwise pile up, along with any
        // other listener added to this button in code.
        _startButton->onClick().RemoveAllListeners();
        _startButton->onClick().AddListener([this] { _isTapped = true; });
    }
    // The panel may go with its scene while the title flow waits: that ends the wait.
    const auto self = GetComponent<ModalDownloadTips>();
    co_await Engine::WaitUntil([self] { return !self || self->_isTapped; });
}

} // namespace Quarn::Common::Modal
