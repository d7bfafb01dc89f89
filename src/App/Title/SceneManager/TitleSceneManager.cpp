#include "src/App/Title/SceneManager/TitleSceneManager.h"

#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Data/Master/Loader/MasterData.h"

#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Quarn::Application::Title::SceneManager {
namespace {

void SetTouchable(const Engine::Handle<Engine::Button>& button, bool touchable) {
    if (!button) return;
    if (const auto& graphic = button->targetGraphic()) graphic->SetRaycastTarget(touchable);
}

} // namespace

void TitleSceneManager::ShowDetails() {
    // The start tap kept the screen on for the loading; waiting for a tap, the
    // screen may dim again as the system likes.
    Engine::Application::SetSleepTimeoutSeconds(Engine::SleepTimeout::SystemSetting);
    if (_titleLoadingObj) _titleLoadingObj->SetActive(false);
    DispButtons();
    if (!startButton) return;
    // One click per call: a click armed earlier has fired already.
    m_startClick =
        startButton->OnClickAsObservable().First().Subscribe([this](const Rx::Unit&) { OnClickStartbutton(); });
}

void TitleSceneManager::DispButtons() {
    SetTouchable(startButton, true);
    SetTouchable(menuButton, true);
}

void TitleSceneManager::HideButtons() {
    SetTouchable(startButton, false);
    SetTouchable(menuButton, false);
}

void TitleSceneManager::ActivateWaitingBoard(bool isActive) {
    if (!downloadTips) return;
    downloadTips->gameObject()->SetActive(isActive);
    if (isActive) {
        downloadTips->StartAutoScrollSnap();
    } else {
        downloadTips->StopAutoScrollSnap();
    }
}

void TitleSceneManager::OnUpdateDownloadProgress(const WaitingBoard::DownloadProgress& downloadProgress) {
    if (downloadTips) downloadTips->UpdateDownloadProgress(downloadProgress);
}

bool TitleSceneManager::TryStartTutorialWhereLeftOff() {
    // The tutorial system that resumes a tutorial comes with the tutorials; the
    // one the client knows so far only answers whether it has ended, so nothing
    // is resumed and the flow goes home.
    return false;
}

void TitleSceneManager::OnDestroy() {
    UnRegisterBackKeySceneAction();
    if (m_startClick) m_startClick->Dispose();
    m_startClick.reset();
    // The master data run of this scene has just been stopped with it; its
    // workers may still be filling tables that the next scene reads.
    if (m_masterDataRunning) {
        m_masterDataRunning = false;
        ::App::MasterData::JoinCutShortRun();
    }
}

} // namespace Quarn::Application::Title::SceneManager
