#include "src/App/Title/Modal/ModalTakeOverTerms.h"

#include "src/Common/Modal/ParameterCheck.h"

namespace Quarn::Presentation::Title::Modal {

void ModalTakeOverTerms::Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) {
    const auto own = Quarn::Common::Modal::OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    onApplied = own->onApplied;
}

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
