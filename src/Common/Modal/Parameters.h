#pragma once
// The parameters of one dialog: which object template builds it, on which canvas
// layer it lives, and whether it may close now. Each dialog class nests its own
// subclass, whose constructor takes the dialog's inputs and callbacks; the caller
// hands it to IModalSystem::Open.

#include "src/Common/ModalCanvas/Layer.h"

#include <string>

namespace Quarn::Common::Modal {

class Parameters {
public:
    virtual ~Parameters() = default;

    // The resource path of the dialog's object template
    // ("Templates/Common/Modal/ModalMessage").
    virtual std::string TemplateName() const = 0;
    virtual ModalCanvas::Layer CanvasLayer() const = 0;
    // Asked when the dialog is about to close; false keeps it open.
    virtual bool CanClose() const = 0;

protected:
    Parameters() = default;
    Parameters(const Parameters&) = default;
    Parameters& operator=(const Parameters&) = default;
};

} // namespace Quarn::Common::Modal
