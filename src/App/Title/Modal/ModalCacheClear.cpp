/*
 * Turns one tap on apply into the wipe and the return to the title: Apply holds the guard, the
 * scene change and the closing, while the static DeleteDownloadedResources holds the wipe and
 * needs no dialog.
 */
#include "src/App/Title/Modal/ModalCacheClear.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/AssetBundle/AssetManager.h"

#include "engine/base/Log.h"

#include <exception>
#include <string>

namespace Quarn::Presentation::Title::Modal {

void ModalCacheClear::OnStart() {
    if (applyButton) AddDisposable(applyButton->OnClickAsObservable().Subscribe([this] { Apply(); }));
}

void ModalCacheClear::OnTouchOutArea() { Close(true); }

void ModalCacheClear::DeleteDownloadedResources() {
    auto& localUserData = GlobalData::Get().localUserData;
    localUserData.first_download = 0;
    try {
        App::LocalFileSystem::DeleteLocalMasterDataAll();
    } catch (const std::exception& error) {
        // Logged and not passed on, so a failed deletion still lets the bundles be cleared and the
        // save below run.
        Engine::Log::Error(std::string("ModalCacheClear: the master data files stay: ") + error.what());
    }
    AssetManager::ClearAllLocalBundles();
    AssetBundleLoad::SetCsvString({});
    if (const auto load = AssetBundleLoad::Instance()) load->ResetResourceDownload();
    localUserData.Save();
}

void ModalCacheClear::Apply() {
    if (isApplied) return;
    // Set before the work and not reset, so a second tap before the dialog is gone does nothing.
    isApplied = true;
    DeleteDownloadedResources();
    SceneTransition::Instance()->LoadLevel(eSceneName::Title);
    if (onApplied) onApplied();
    Close(true);
}

} // namespace Quarn::Presentation::Title::Modal
