/*
 * Keeps the agreed terms version in the preferences and runs the dialog that asks for agreement.
 * OpenModal hands its callback to OpenUntilChosen, which opens the dialog and watches it close; a
 * close without a choice starts the same step again, and a choice runs the callback.
 */
#include "src/App/Title/Startup/TermsOfService.h"

#include "src/App/Locator/Locator.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/ServiceLocator/TryResolve.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/WebView/Modal/ModalTermsOfService.h"

#include "engine/base/Log.h"

#include <memory>
#include <utility>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using Quarn::Presentation::WebView::Modal::ModalTermsOfService;

// Opens the dialog; when it closes without a choice it opens again with the same action.
void OpenUntilChosen(std::shared_ptr<std::function<void(bool)>> onClose) {
    const auto modalSystem = ServiceLocator::TryResolve<App::Locator, Quarn::Common::Modal::IModalSystem>();
    if (!modalSystem) {
        Engine::Log::Error("TermsOfService: no modal system to show the terms with");
        return;
    }
    // Shared by both button actions and the close handler, which run after this function has
    // returned. The actions set it before anything else, so a close caused by the callback itself
    // already counts as chosen.
    const auto chosen = std::make_shared<bool>(false);
    modalSystem->Open(std::make_shared<ModalTermsOfService::Parameters>(
                          [chosen, onClose] {
                              *chosen = true;
                              // Stored before the callback runs, so IsAgreed already holds for
                              // whatever the callback starts.
                              TermsOfService().AgreeToLatestTerms();
                              if (*onClose) (*onClose)(true);
                          },
                          [chosen, onClose] {
                              *chosen = true;
                              if (*onClose) (*onClose)(false);
                          }),
                      true);
    if (const auto dialog = modalSystem->GetModal<ModalTermsOfService>()) {
        dialog->OnClosed()
            .Subscribe([chosen, onClose](const Rx::Unit&) {
                // The new dialog gets a fresh flag but the same shared callback.
                if (!*chosen) OpenUntilChosen(onClose);
            })
            .AddTo(*dialog);
    }
}

} // namespace

int TermsOfService::LatestAgreedTermsVersion() const {
    return PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::AGREEMENT, 0);
}

void TermsOfService::SetLatestAgreedTermsVersion(int value) {
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::AGREEMENT, value);
    PlayerPrefsUtil::Save();
}

// With nothing stored the value is 0, which is below TermsVersion 1, so a new player counts as not
// agreed.
bool TermsOfService::IsAgreed() const { return LatestAgreedTermsVersion() >= TermsVersion; }

void TermsOfService::AgreeToLatestTerms() { SetLatestAgreedTermsVersion(TermsVersion); }

void TermsOfService::OpenModal(std::function<void(bool isAgreed)> onClose) {
    OpenUntilChosen(std::make_shared<std::function<void(bool)>>(std::move(onClose)));
}
