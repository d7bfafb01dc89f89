/*
 * Lets the first tap on apply run onApplied, which opens the next dialog, and then closes this
 * one.
 */
#include "src/App/Title/Modal/ModalTakeOverTerms.h"

namespace Quarn::Presentation::Title::Modal {

void ModalTakeOverTerms::OnStart() {
    if (!applyButton) return;
    AddDisposable(applyButton->OnClickAsObservable().Subscribe([this] {
        if (isApplied) return;
        isApplied = true;
        if (onApplied) onApplied();
        Close(true);
    }));
}

} // namespace Quarn::Presentation::Title::Modal
