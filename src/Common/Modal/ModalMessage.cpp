/*
 * Fills a title and a message, and ties the caller's callback to the dialog's OnClosed
 * notification.
 */
#include "src/Common/Modal/ModalMessage.h"

#include "src/Common/Modal/ParameterCheck.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalMessage::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iOnClose)
    : OnClose(std::move(iOnClose)), Title(std::move(iTitle)), Message(std::move(iMessage)) {}

void ModalMessage::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    SetText(_title, own->Title);
    SetText(_message, own->Message);
    // The lambda shares ownership of the parameters, so the callback is still there when the
    // closing ends; an empty one is skipped.
    AddDisposable(OnClosed().Subscribe([own] {
        if (own->OnClose) own->OnClose();
    }));
}

} // namespace Quarn::Common::Modal
