// The title scene's flow up to the data-loading routine: the start routine
// (splash, opening), the terms, the permissions, the start tap and the
// connection sequence (identity, take-over, account, master data, store).

#include "src/App/Title/SceneManager/TitleSceneManager.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/IEventObserver.h"
#include "src/App/Locator/Locator.h"
#include "src/App/Notification/NotificationSystem.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Sound/SE.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Title/Locator/Locator.h"
#include "src/App/Title/Modal/ModalAppTrackingConfirm.h"
#include "src/App/Title/Modal/ModalMenu.h"
#include "src/App/Title/Modal/ModalPushConfirm.h"
#include "src/App/Title/Modal/TitleModals.h"
#include "src/App/Title/SceneManager/IapManager.h"
#include "src/App/Title/Startup/AppVersionValidator.h"
#include "src/App/Title/Startup/TermsOfService.h"
#include "src/App/Title/Startup/UserData.h"
#include "src/App/Title/UseCase/ITitleCall.h"
#include "src/App/Title/View/OpeningAnimation.h"
#include "src/App/Title/View/Splash.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Common/IBackKeySceneActionManager.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Common/Modal/ModalShutDown.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/MasterModel/Store/StoreItems.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>

namespace Quarn::Application::Title::SceneManager {
namespace {

// Whether an address is one the store page may be opened at: the app's page is
// sent by the game server, and only an https address leaves the client.
bool IsStorePageAddress(std::string_view url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// Returns null both when the app locator is missing and when resolving throws, so callers need a
// single null check and the title runs on without back-key actions.
std::shared_ptr<Common::IBackKeySceneActionManager> BackKeySceneActions() {
    const auto app = ServiceLocator::ServiceLocatorProvider::Resolve<::App::Locator>();
    if (!app) return nullptr;
    try {
        return app->Resolve<Common::IBackKeySceneActionManager>();
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("TitleSceneManager: no back-key scene actions: ") + error.what());
        return nullptr;
    }
}

} // namespace

// PlayTitleCall later resolves the title call from the title's own locator, so the install has to
// come before StartRoutine gets that far.
void TitleSceneManager::Awake() { Locator::Locator::Installer::Install(); }

void TitleSceneManager::Start() { StartCoroutine(StartRoutine()); }

// Resolves the services, hides the scene's parts, then waits for the splash before showing the
// texts and the menu button. The start button stays hidden longer, until OnOpeningEnded, which
// also begins the terms and permission steps.
Engine::Routine TitleSceneManager::StartRoutine() {
    if (const auto sound = Sound::SoundManager::Instance()) {
        if (auto* bgm = sound->SoundBgm()) bgm->StopBgm();
    }
    // A missing app locator doesn't stop the title: the data loading resolves eventObserver again
    // if it is still null, and OpenShutDownModal logs an error when modalSystem is null.
    if (const auto app = ServiceLocator::ServiceLocatorProvider::Resolve<::App::Locator>()) {
        modalSystem = app->Resolve<Common::Modal::IModalSystem>();
        eventObserver = app->Resolve<::App::IEventObserver>();
    }
    RegisterBackKeySceneAction();
    // The tutorial locator comes with the tutorials; without it there is no
    // tutorial to reset.
    if (const auto tutorials = ServiceLocator::ServiceLocatorProvider::Resolve<Tutorial::Locator::Locator>()) {
        try {
            tutorialSystem = tutorials->Resolve<Tutorial::ITutorialSystem>();
        } catch (const std::exception&) {
            // A throwing Resolve assigns nothing, so the reset makes sure the member ends up null
            // and not at an earlier value.
            tutorialSystem.reset();
        }
    }

    for (const auto& text : {_userIdText, _versionText, _copyRightText}) {
        if (text) text->gameObject()->SetActive(false);
    }
    if (opening) opening->gameObject()->SetActive(false);
    if (startButton) startButton->gameObject()->SetActive(false);
    if (menuButton) {
        menuButton->gameObject()->SetActive(false);
        // AddTo ties the subscription to this object, which is what makes capturing the raw this
        // acceptable.
        menuButton->OnClickAsObservable().Subscribe([this](const Rx::Unit&) { TouchSimpleMenu(); }).AddTo(*this);
    }
    HideButtons();

    if (const auto sound = Sound::SoundManager::Instance()) sound->SetupSoundVolume();
    Engine::Application::SetTargetFrameRate(TitleFrameRate);
    if (downloadTips) downloadTips->Initialize(std::make_shared<Common::Modal::ModalDownloadTips::Parameters>());

    // The engine shows no start-up splash of its own: the title's splash is
    // the first thing on the screen.
    if (splash) {
        // Nothing below runs until the splash has finished, so the texts, the menu button and the
        // title call all wait for it.
        co_await splash->PlayAsync();
        splash->gameObject()->SetActive(false);
    }

    auto& localUserData = GlobalData::Get().localUserData;
    if (_userIdText) {
        _userIdText->SetText("ID:" + localUserData.user_id());
        _userIdText->gameObject()->SetActive(true);
    }
    if (_versionText) {
        _versionText->SetText("Ver." + localUserData.app_version);
        _versionText->gameObject()->SetActive(true);
    }
    if (_copyRightText) _copyRightText->gameObject()->SetActive(true);
    if (menuButton) menuButton->gameObject()->SetActive(true);
    PlayTitleCall();
    if (opening) {
        opening->gameObject()->SetActive(true);
        // The flow continues from the opening's end callback; without an opening the same step is
        // called directly, otherwise the start button would never appear.
        opening->Play([this] { OnOpeningEnded(); });
    } else {
        OnOpeningEnded();
    }
}

void TitleSceneManager::OnOpeningEnded() {
    if (startButton) startButton->gameObject()->SetActive(true);
    // Cleared here and not on each start tap, so flags gathered by a failed attempt are still
    // handed to apiConnectUserData on the next one.
    _connectUserFlag = 0;
    ConfirmationOfTermsOfService();
}

// Players who have agreed go straight to the permissions. For the others the app version is
// checked first, so an outdated client gets the shut-down dialog instead of the terms. Refusing
// the terms loads the title scene again, which starts the flow over.
void TitleSceneManager::ConfirmationOfTermsOfService() {
    TermsOfService terms;
    if (terms.IsAgreed()) {
        StartCoroutine(RequestParmittion());
        return;
    }
    ValidateAppVersion([this] {
        TermsOfService().OpenModal([this](bool isAgreed) {
            if (isAgreed) {
                StartCoroutine(RequestParmittion());
            } else {
                SceneTransition::Instance()->LoadLevel(eSceneName::Title);
            }
        });
    });
}

// The two questions run strictly one after the other: the notification step, which can lead on to
// ShowDetails, waits until the tracking step has returned.
Engine::Routine TitleSceneManager::RequestParmittion() {
    co_await ConfirmationOfAppTrackingParmittion();
    ConfirmationOfNotificationParmittion();
}

Engine::Routine TitleSceneManager::ConfirmationOfAppTrackingParmittion() {
    auto& attribution = Engine::PlatformServices::Attribution();
    // Only an undecided status leads to the dialog; a player who has already allowed or refused
    // tracking is not asked again.
    if (attribution.GetAuthorizationStatus() != Engine::TrackingAuthorization::NotDetermined) co_return;
    // The flag is shared between this routine and the callbacks, so an answer that arrives after
    // the routine has gone still writes to live memory. A plain local would vanish with the
    // coroutine.
    auto answered = std::make_shared<bool>(false);
    Presentation::Title::Modal::OpenTitleModal(
        std::make_shared<Presentation::Title::Modal::ModalAppTrackingConfirm::Parameters>([answered] {
            // The status passed to the callback is ignored: allowing and refusing both just let
            // the title go on.
            Engine::PlatformServices::Attribution().RequestTrackingAuthorization([answered](int) { *answered = true; });
        }));
    while (!*answered) co_await Engine::NextFrame{};
}

void TitleSceneManager::ConfirmationOfNotificationParmittion() {
    if (NotificationSystem::Instance()->isAlreadyConfirmed()) {
        ShowDetails();
    } else {
        OpenPushDetailModal_NotiOS();
    }
}

void TitleSceneManager::OpenPushDetailModal() { OpenPushDetailModal_NotiOS(); }

// Asks first and initializes notifications from the dialog's callback. The handle covers a manager
// destroyed while the dialog is open: notifications are still initialized, and only ShowDetails is
// skipped.
void TitleSceneManager::OpenPushDetailModal_iOS() {
    const Engine::Handle<TitleSceneManager> self(this);
    Presentation::Title::Modal::OpenTitleModal(
        std::make_shared<Presentation::Title::Modal::ModalPushConfirm::Parameters>([self] {
            NotificationSystem::Instance()->InitializeAfterConfirm();
            if (self) self->ShowDetails();
        }));
}

// Initializes notifications without asking and moves on in the same call.
void TitleSceneManager::OpenPushDetailModal_NotiOS() {
    NotificationSystem::Instance()->InitializeAfterConfirm();
    ShowDetails();
}

void TitleSceneManager::OnClickStartbutton() {
    // The screen is kept awake for the connection and the downloads; the last step of the data
    // loading hands the sleep timeout back to the system setting.
    Engine::Application::SetSleepTimeoutSeconds(Engine::SleepTimeout::NeverSleep);
    HideButtons();
    ValidateAppVersion([this] { StartConnection(); });
    if (const auto sound = Sound::SoundManager::Instance()) sound->PlaySe(Sound::SE::YesOk);
}

// Shared by the terms step and the start tap. The callers' actions capture a raw this, so the
// handle is tested before iSuccessAction runs; a reply that comes after the scene was reloaded is
// dropped.
void TitleSceneManager::ValidateAppVersion(std::function<void()> iSuccessAction) {
    const Engine::Handle<TitleSceneManager> self(this);
    AppVersionValidator().Validate(
        [self, iSuccessAction = std::move(iSuccessAction)](
            bool isUpToDate, const std::shared_ptr<const AppVersionValidator::Response>& response) {
            if (!self) return;
            if (isUpToDate) {
                if (iSuccessAction) iSuccessAction();
                return;
            }
            // If the response or its Result is missing, the address is empty: the dialog still
            // opens, and its button logs an error instead of opening a page.
            self->OpenShutDownModal(response && response->Result ? response->Result->PlayStoreUrl : std::string());
        });
}

void TitleSceneManager::OpenShutDownModal(const std::string& storeUrl) {
    auto open = [storeUrl] {
        if (IsStorePageAddress(storeUrl)) {
            Engine::Application::OpenURL(storeUrl);
        } else {
            Engine::Log::Error("TitleSceneManager: the store page address is not an https address; not opened");
        }
    };
    auto parameters = std::make_shared<Common::Modal::ModalShutDown::Parameters>(
        "", "最新のアプリがあります。\n更新して再起動をお願いいたします。", std::move(open));
    if (modalSystem) {
        modalSystem->Open(std::move(parameters), true);
    } else {
        Engine::Log::Error("TitleSceneManager: no modal system for the shut-down dialog");
    }
}

void TitleSceneManager::StartConnection() {
    if (_titleLoadingObj) _titleLoadingObj->SetActive(true);
    StartApiConnectUserData();
}

// A pending take-over must be checked before the account connection, so it goes through
// OnCheckUserData, which carries on only on success. Without one, the connection starts at once.
void TitleSceneManager::StartApiConnectUserData() {
    UserData::createUUID();
    if (GlobalData::Get().takeOver.IsTakeOver()) {
        StartCoroutine(UserData::_CheckUserData([this](bool iIsSucceeded) { OnCheckUserData(iIsSucceeded); }));
        return;
    }
    ApiConnectUserData();
}

void TitleSceneManager::OnCheckUserData(bool iIsSucceeded) {
    if (iIsSucceeded) {
        ApiConnectUserData();
    } else {
        // A failed take-over check goes back to ShowDetails, as the other failures of this
        // sequence do, so the player can try again.
        ShowDetails();
    }
}

void TitleSceneManager::ApiConnectUserData() {
    ActivateWaitingBoard(true);
    // Reported flags are ORed into the member, so they add up: 1 followed by 4 leaves 5, and a
    // second 4 changes nothing. The outcome arrives in OnResponseUserData.
    StartCoroutine(UserData::apiConnectUserData(
        _connectUserFlag, [this](std::uint32_t flag) { _connectUserFlag |= flag; },
        [this](bool iIsSucceeded) { OnResponseUserData(iIsSucceeded); },
        [this](const WaitingBoard::DownloadProgress& progress) { OnUpdateDownloadProgress(progress); }));
}

void TitleSceneManager::OnResponseUserData(bool iIsSucceeded) {
    if (!iIsSucceeded) {
        ShowDetails();
        return;
    }
    const auto& localUserData = GlobalData::Get().localUserData;
    // Any one of the three conditions sends the flow through the master data download. With master
    // data in memory, first_download at 1 and no re-download requested, it goes directly to the
    // data loading.
    if (::App::MasterData::IsMastarDataNull() || localUserData.first_download == 0 ||
        localUserData.need_redownload_master) {
        ApiConnectMasterData();
    } else {
        StartApiConnectTermItemData();
    }
}

// Fetches the master version list, then runs the version check as a coroutine on this manager, and
// only a finished check leads on to the data loading.
void TitleSceneManager::ApiConnectMasterData() {
    const auto entry = UrlDefine::GetData(UrlDefine::Kind::MasterVersionList);
    if (!entry) {
        Engine::Log::Error("TitleSceneManager: the address table has no master version list");
        ShowDetails();
        return;
    }
    // The reply and the check's callbacks come later, when the scene may have been reloaded, so
    // each of them tests this handle before touching the manager.
    const Engine::Handle<TitleSceneManager> self(this);
    Quarn::Api::APIConnector::Instance()->WWW(
        entry->GetUrl(), std::nullopt, entry->GetParse(), [self](const Quarn::Api::ResponsePointer& response) {
            if (!self) return;
            self->ActivateWaitingBoard(true);
            // Set before the check starts and cleared in its completion callback whether or not it
            // finished, so the flag spans exactly the time the check is running.
            self->m_masterDataRunning = true;
            self->StartCoroutine(::App::MasterData::CheckMasterDataVersion(
                [self](const WaitingBoard::DownloadProgress& progress) {
                    if (self) self->OnUpdateDownloadProgress(progress);
                },
                response,
                [self](bool finished) {
                    if (!self) return;
                    self->m_masterDataRunning = false;
                    if (finished) {
                        self->StartApiConnectTermItemData();
                        // The product ids are read from the master data, so the store can't start
                        // before the check has finished. A missing store client is only logged and
                        // doesn't hold up the data loading begun above.
                        if (auto* iap = IapManager::Instance()) {
                            iap->Initialize(Quarn::Domain::MasterModel::StoreItems::GetInstance().GetProductIds());
                        } else {
                            Engine::Log::Warning("TitleSceneManager: no store client to start");
                        }
                    }
                    GlobalData::Get().localUserData.need_redownload_master = false;
                }));
        });
}

void TitleSceneManager::TouchSimpleMenu() {
    Presentation::Title::Modal::OpenTitleModal(std::make_shared<Presentation::Title::Modal::ModalMenu::Parameters>());
}

// The voice is optional: a missing title locator is passed over silently and a failure is logged
// as a warning, so neither keeps the opening from playing.
void TitleSceneManager::PlayTitleCall() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Locator::Locator>();
    if (!locator) return;
    try {
        locator->Resolve<Quarn::Domain::Title::UseCase::ITitleCall>()->Play();
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("TitleSceneManager: no title call: ") + error.what());
    }
}

void TitleSceneManager::RegisterBackKeySceneAction() {
    if (const auto actions = BackKeySceneActions()) actions->Register();
}

// Counterpart of the registration in StartRoutine. The service is resolved afresh instead of being
// remembered, so the call does nothing when it can no longer be found.
void TitleSceneManager::UnRegisterBackKeySceneAction() {
    if (const auto actions = BackKeySceneActions()) actions->UnRegister();
}

} // namespace Quarn::Application::Title::SceneManager
