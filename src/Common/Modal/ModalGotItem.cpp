/*
 * Shows a received item and tells the caller when the dialog has closed, filling its views from
 * the model in the parameters.
 */
#include "src/Common/Modal/ModalGotItem.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Common/Modal/ParameterCheck.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalGotItem::Parameters::Parameters(std::shared_ptr<const Domain::Item::Model::GotItem> iModel,
                                     std::function<void()> iOnClose)
    : Model(std::move(iModel)), OnClose(std::move(iOnClose)) {}

void ModalGotItem::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    // Subscribed before the model check, so OnClose also runs for a dialog given no item. The
    // lambda shares ownership of the parameters, which keeps the callback alive until then.
    AddDisposable(OnClosed().Subscribe([own] {
        if (own->OnClose) own->OnClose();
    }));
    if (!own->Model) {
        Engine::Log::Error("ModalGotItem: no item was given; the views keep the template's texts");
        return;
    }
    if (itemIcon) itemIcon->SetData(own->Model->ItemIconWithAmount());
    SetText(nameText, own->Model->ItemName());
    SetText(haveAmount, ExtensionMethodUtil::ToStringComma(own->Model->HaveAmount()));
}

} // namespace Quarn::Common::Modal
