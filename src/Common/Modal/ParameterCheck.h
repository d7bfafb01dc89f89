#pragma once
// What the system dialogs share when they take their parameters: the type
// check with its error log, and filling a text view the template may lack.

#include "src/Common/Modal/Parameters.h"

#include "engine/base/Log.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Quarn::Common::Modal {

// The parameters as the dialog's own kind, or null after logging the error
// the dialogs give for another dialog's parameters.
template <class TParameters>
std::shared_ptr<TParameters> OwnParameters(const std::shared_ptr<Modal::Parameters>& parameters) {
    auto own = std::dynamic_pointer_cast<TParameters>(parameters);
    if (!own) Engine::Log::Error("型が違うよ");
    return own;
}

inline void SetText(const Engine::Handle<Engine::Text>& view, const std::string& text) {
    if (view) view->SetText(text);
}

} // namespace Quarn::Common::Modal
