#pragma once
// What the two permission dialogs share: each explains a permission before the
// platform asks for it, closes by its close button only (a touch outside the
// window and the back key are ignored) and, once it has closed, runs its
// CloseAction (when given), which goes on to the platform's own question.

#include "src/App/Title/Modal/TitleModals.h"
#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/ParameterCheck.h"

#include <functional>
#include <memory>
#include <utility>

namespace Quarn::Presentation::Title::Modal {

class PermissionConfirmParameters : public TitleParameters {
public:
    explicit PermissionConfirmParameters(std::function<void()> closeAction) : CloseAction(std::move(closeAction)) {}
    std::function<void()> CloseAction;
};

class PermissionConfirmBase : public Quarn::Common::Modal::ModalBase {
protected:
    // Takes only the dialog's own parameters class.
    template <class TParameters>
    void InitializeWith(const std::shared_ptr<Quarn::Common::Modal::Parameters>& parameters) {
        const auto own = Quarn::Common::Modal::OwnParameters<TParameters>(parameters);
        if (!own) return;
        _Parameters = own;
        AddDisposable(OnClosed().Subscribe([action = own->CloseAction] {
            if (action) action();
        }));
    }
};

} // namespace Quarn::Presentation::Title::Modal
