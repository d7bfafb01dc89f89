#pragma once
// The modal system: opens dialogs over the open ones and finds the open ones.
// Registered app-wide (App::Locator) under this interface.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/core/Handle.h"

#include <memory>
#include <typeinfo>

namespace Quarn::Common::Modal {

class IModalSystem {
public:
    virtual ~IModalSystem() = default;

    // Opens the dialog the parameters describe (its object template, on its canvas
    // layer) on top of the open dialogs; plays the opening sound when iIsSe. The
    // dialog exists as soon as this returns.
    virtual void Open(std::shared_ptr<Parameters> parameters, bool iIsSe = true) = 0;

    // The most recently opened dialog whose run-time class is exactly T, or null.
    template <class T>
    Engine::Handle<T> GetModal() {
        return Engine::HandleCast<T>(GetModal(typeid(T)));
    }

    // The same by run-time class; what GetModal<T> asks.
    virtual Engine::Handle<ModalBase> GetModal(const std::type_info& type) = 0;
};

} // namespace Quarn::Common::Modal
