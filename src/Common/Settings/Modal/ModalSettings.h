#pragma once
// The settings dialog: the volumes and the push switch. The values are saved to
// the preference store once the dialog has closed; a dialog cleared away saves
// nothing (the values stay in memory for the next save).

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Common/Settings/View/NotificationSettings.h"
#include "src/Common/Settings/View/SoundSettings.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace Quarn::Presentation::Settings::Modal {

class ModalSettings : public Quarn::Common::Modal::ModalBase {
public:
    class Parameters final : public Quarn::Common::Modal::Parameters {
    public:
        Parameters() = default;
        std::string TemplateName() const override { return "Templates/Settings/Modal/ModalSettings"; }
        Quarn::Common::ModalCanvas::Layer CanvasLayer() const override {
            return Quarn::Common::ModalCanvas::Layer::Normal;
        }
        bool CanClose() const override { return true; }
    };

    // Registers the dialog's template; one already registered is left as it is.
    static void RegisterTemplate();

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override;
    void OnTouchOutArea() override { Close(true); }

    Engine::Handle<View::SoundSettings> soundSettings;
    Engine::Handle<View::NotificationSettings> notificationSettings;
};

} // namespace Quarn::Presentation::Settings::Modal
