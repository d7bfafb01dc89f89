#pragma once
// What the title dialogs share: their template paths, their canvas layer, and
// opening another dialog through the app-wide modal system with the dialog
// sound.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/ParameterCheck.h"
#include "src/Common/Modal/Parameters.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Quarn::Presentation::Title::Modal {

// "Templates/Title/Modal/" followed by the dialog's class name.
inline std::string TitleTemplateName(std::string_view className) {
    return "Templates/Title/Modal/" + std::string(className);
}

// Opens the dialog with the open sound; without an app-wide modal system logs
// the error and opens nothing.
void OpenTitleModal(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters);

// The parameters of a title dialog that may always close, on the normal layer.
class TitleParameters : public Quarn::Common::Modal::Parameters {
public:
    Quarn::Common::ModalCanvas::Layer CanvasLayer() const override { return Quarn::Common::ModalCanvas::Layer::Normal; }
    bool CanClose() const override { return true; }
};

// The parameters of a service dialog of the menu: onApplied runs once the
// dialog's service has been applied.
class AppliedParameters : public TitleParameters {
public:
    explicit AppliedParameters(std::function<void()> onApplied) : onApplied(std::move(onApplied)) {}
    std::function<void()> onApplied;
};

// A service dialog of the menu, which keeps the onApplied of its parameters.
class AppliedModalBase : public Quarn::Common::Modal::ModalBase {
protected:
    // Takes only the dialog's own parameters class.
    template <class TParameters>
    void InitializeApplied(const std::shared_ptr<Quarn::Common::Modal::Parameters>& parameters) {
        const auto own = Quarn::Common::Modal::OwnParameters<TParameters>(parameters);
        if (!own) return;
        _Parameters = own;
        onApplied = own->onApplied;
    }

    std::function<void()> onApplied;
};

} // namespace Quarn::Presentation::Title::Modal
