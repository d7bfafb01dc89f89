// The title's data-loading routine: the last stage of the start tap's sequence,
// from the idle connector to the home scene. It steps through thirteen resume
// points (0 to 12); see CheckEveryView.

#include "src/App/Title/SceneManager/TitleSceneManager.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/IEventObserver.h"
#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/TitleResourceLoadChecker.h"
#include "src/Data/User/Wallet/Wallet.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"

namespace Quarn::Application::Title::SceneManager {
namespace {

bool ConnectorBusy() {
    const auto connector = Quarn::Api::APIConnector::Instance();
    return connector && (connector->IsConnecting() || connector->WaitingConnectionCount() > 0);
}

} // namespace

void TitleSceneManager::StartApiConnectTermItemData() { StartCoroutine(CheckEveryView()); }

Engine::Routine TitleSceneManager::CheckEveryView() {
    auto& localUserData = GlobalData::Get().localUserData;
    Engine::Handle<AssetManager> manager;
    Engine::Handle<AssetBundleLoad> aAbLoadManager;
    float aTimeOutCheck = 0.0f;
    // Back to the start button after the manifest or the asset manager failed;
    // the asset manager goes, and the next pass makes a new one.
    auto giveUp = [this](const Engine::Handle<AssetManager>& failed) {
        ActivateWaitingBoard(false);
        if (failed) Engine::Object::Destroy(failed->gameObject());
        ShowDetails();
    };

    int point = 0;
    for (;;) {
        m_dataLoadingPoint = point;
        switch (point) {
        case 0:
            point = 1;
            co_await Engine::NextFrame{};
            break;
        case 1:
        case 2:
            point = ConnectorBusy() ? 2 : 3;
            co_await Engine::NextFrame{};
            break;
        case 3: {
            Engine::Log::Info("----アセットチェック----");
            manager = AssetManager::instance();
            if (!manager) {
                const auto object = Engine::Instantiate(_assetBundleManager);
                if (object) {
                    object->SetName(_assetBundleManager.name());
                    manager = object->GetComponent<AssetManager>();
                }
            }
            if (!manager) {
                Engine::Log::Error("TitleSceneManager: no asset manager to check the bundles with");
                giveUp(manager);
                co_return;
            }
            manager->OnLoadStart().Subscribe([this](const Rx::Unit&) { ActivateWaitingBoard(true); }).AddTo(*this);
            manager->OnLoadProgress()
                .Subscribe(
                    [this](const WaitingBoard::DownloadProgress& progress) { OnUpdateDownloadProgress(progress); })
                .AddTo(*this);
            aAbLoadManager = manager->gameObject()->GetComponent<AssetBundleLoad>();
            if (!aAbLoadManager) {
                Engine::Log::Error("TitleSceneManager: the asset manager has no bundle list component");
                giveUp(manager);
                co_return;
            }
            if (localUserData.first_download != 0 && !localUserData.need_redownload_assetbundle) {
                manager->LoadManifestToCall();
                aTimeOutCheck = 0.0f;
                point = 5;
                break; // on in the same frame
            }
            // A first download or a re-download starts from nothing loaded and
            // waits for the player's consent again.
            manager->ClearBundles();
            AssetBundleLoad::SetLoadAllAsset(false);
            aAbLoadManager->ResetResourceDownload();
            point = 4;
            co_await Engine::NextFrame{};
            break;
        }
        case 4:
            // The engine keeps no bundle cache of its own: the asset manager's
            // stored files are the only copies, and the check replaces them one
            // by one, so there is nothing more to clear before the manifest.
            if (!manager) {
                giveUp(manager);
                co_return;
            }
            manager->LoadManifestToCall();
            aTimeOutCheck = 0.0f;
            point = 5;
            break;
        case 5:
            if (!manager) {
                giveUp(manager);
                co_return;
            }
            if (manager->IsAllBundleChecked()) {
                co_await manager->DownloadAssetBundleCsv();
                point = 6;
                break;
            }
            aTimeOutCheck += Engine::Time::DeltaTime();
            if (aTimeOutCheck > ManifestTimeOutSeconds) {
                Engine::Log::Warning("===========マニフェスト読み込みエラー===========");
                giveUp(manager);
                co_return;
            }
            co_await Engine::NextFrame{};
            break;
        case 6:
            if (!manager || manager->IsNetWorkError() || !aAbLoadManager) {
                giveUp(manager);
                co_return;
            }
            while (aAbLoadManager && !aAbLoadManager->checkedAssetSize()) {
                co_await Engine::NextFrame{};
            }
            if (!aAbLoadManager) {
                giveUp(manager);
                co_return;
            }
            point = 7;
            break;
        case 7:
            // The size prompt: with nothing to download the permission comes at
            // once; otherwise Yes gives it and No reloads the title scene, which
            // ends this routine.
            aAbLoadManager->AskForDownload();
            point = aAbLoadManager->canAssetBundleDownload() ? 9 : 8;
            if (point == 8) co_await Engine::NextFrame{};
            break;
        case 8:
            if (!aAbLoadManager) co_return;
            if (aAbLoadManager->canAssetBundleDownload()) {
                point = 9;
                break;
            }
            co_await Engine::NextFrame{};
            break;
        case 9:
            if (AssetBundleLoad::loadAllAsset() || localUserData.need_redownload_assetbundle) {
                Engine::Log::Info("----CSVファイルチェック----");
                if (aAbLoadManager) aAbLoadManager->ConfirmList();
                point = 10;
            }
            co_await Engine::NextFrame{};
            break;
        case 10:
        case 11:
            if (AssetBundleLoad::csvChecked()) {
                localUserData.Save();
                if (downloadTips) co_await downloadTips->WaitStart();
                point = 12;
                break;
            }
            point = 11;
            co_await Engine::NextFrame{};
            break;
        case 12: {
            Engine::Application::SetSleepTimeoutSeconds(Engine::SleepTimeout::SystemSetting);
            if (_titleLoadingObj) _titleLoadingObj->SetActive(false);
            const auto transition = SceneTransition::Instance();
            // A new title picture was downloaded: the title is shown again with it.
            const bool reloadTitle = TitleResourceLoadChecker::LoadedTitleResources;
            if (reloadTitle) transition->LoadLevel(eSceneName::Title);
            Quarn::Domain::User::Wallet::Instance()->SetLimits();
            if (!eventObserver) {
                if (const auto app = ServiceLocator::ServiceLocatorProvider::Resolve<::App::Locator>()) {
                    eventObserver = app->Resolve<::App::IEventObserver>();
                }
            }
            if (eventObserver) {
                eventObserver->CompleteLoadDataSubject().OnNext(Rx::Unit{});
            } else {
                Engine::Log::Error("TitleSceneManager: no app event bus to announce the loaded data on");
            }
            if (TryStartTutorialWhereLeftOff()) co_return;
            // The loading screen covers the way home. Not on the way back to the
            // title: that change would run it too, and nothing on the reloaded
            // title hides it again.
            if (!reloadTitle) {
                transition->addFadedAction([] {
                    if (const auto loading = Quarn::Common::UI::Loading::NowLoading::Instance()) loading->Show(true);
                });
            }
            transition->LoadLevel(eSceneName::Home);
            co_return;
        }
        default:
            co_return;
        }
    }
}

} // namespace Quarn::Application::Title::SceneManager
