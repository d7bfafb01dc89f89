/*
 * Ties the tracking explanation to its own template name and parameters class; the shared base
 * does the rest, running the CloseAction once the dialog has closed.
 */
#pragma once
// The explanation shown before the platform asks for the tracking permission.

#include "src/App/Title/Modal/PermissionConfirmBase.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarn::Presentation::Title::Modal {

class ModalAppTrackingConfirm final : public PermissionConfirmBase {
public:
    class Parameters final : public PermissionConfirmParameters {
    public:
        using PermissionConfirmParameters::PermissionConfirmParameters;
        std::string TemplateName() const override { return TitleTemplateName("ModalAppTrackingConfirm"); }
    };

    // Parameters of another class make InitializeWith return early, with no close action
    // subscribed.
    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override {
        InitializeWith<Parameters>(parameters);
    }
};

} // namespace Quarn::Presentation::Title::Modal
