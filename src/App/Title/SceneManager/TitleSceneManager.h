#pragma once
// The title scene: the splash and the opening, the terms and the permissions,
// then the start button, whose tap runs the connection sequence (app version,
// device identity, a take-over left pending, the account, master data when
// needed, the store) and the data-loading routine (CheckEveryView: the bundle
// manifest, the bundle list, the size prompt, the download, the list re-check
// and the tips panel's start), which leaves for the home scene or the resumed
// tutorial. Every failure on the way comes back to the start button
// (ShowDetails), whose next tap runs the sequence again from the version check.
//
// A scene component of the title scene; its routines end with the scene. Main
// thread only.

#include "src/Common/UI/WaitingBoard.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/rx/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Quarn::Common::Modal {
class IModalSystem;
class ModalDownloadTips;
} // namespace Quarn::Common::Modal

namespace Quarn::Presentation::Title::View {
class OpeningAnimation;
class Splash;
} // namespace Quarn::Presentation::Title::View

namespace Quarn::Application::Tutorial {
class ITutorialSystem;
} // namespace Quarn::Application::Tutorial

namespace App {
class IEventObserver;
} // namespace App

namespace Quarn::Application::Title::SceneManager {

class TitleSceneManager final : public Engine::Component {
public:
    // The data-loading routine's limit on the manifest wait, in frame time.
    static constexpr float ManifestTimeOutSeconds = 10.0f;
    // The bit of _connectUserFlag that says the account has been loaded.
    static constexpr std::uint32_t AccountLoadedBit = 2;
    // Frames per second while the title shows.
    static constexpr int TitleFrameRate = 30;

    // What the scene sets.
    Engine::Handle<Engine::Button> startButton;
    Engine::Handle<Engine::Button> menuButton;
    Engine::Handle<Engine::Text> _userIdText;
    Engine::Handle<Engine::Text> _versionText;
    Engine::Handle<Engine::Text> _copyRightText;
    Engine::Handle<Engine::GameObject> _titleLoadingObj;
    Engine::Template _assetBundleManager;
    Engine::Handle<Presentation::Title::View::Splash> splash;
    Engine::Handle<Presentation::Title::View::OpeningAnimation> opening;
    Engine::Handle<Common::Modal::ModalDownloadTips> downloadTips;

    // The terms: agreed ones go on to the permissions; otherwise the app
    // version is checked and the terms dialog opens, whose rejection reloads
    // the title.
    void ConfirmationOfTermsOfService();
    Engine::Routine RequestParmittion();
    // The tracking question, only while the platform has not been asked yet.
    Engine::Routine ConfirmationOfAppTrackingParmittion();
    void ConfirmationOfNotificationParmittion();
    void OpenPushDetailModal();
    // Records the notification confirmation and starts push messaging, then
    // back to the start button.
    void OpenPushDetailModal_NotiOS();
    // The push confirmation dialog, whose closing records the confirmation
    // and goes back to the start button.
    void OpenPushDetailModal_iOS();

    // Back to the waiting start button: hides the connecting indicator, makes
    // the buttons touchable and arms exactly one click of the start button.
    // Gives the screen its sleep time-out back, which the start tap had turned
    // off for the loading.
    void ShowDetails();
    // The start tap: keeps the screen on, makes the buttons untouchable and
    // checks the app version, then connects.
    void OnClickStartbutton();
    // The app version check; iSuccessAction when the app is current, else the
    // shut-down dialog with the store page of the answer.
    void ValidateAppVersion(std::function<void()> iSuccessAction);
    // The shut-down dialog of an outdated app: its button opens the store page
    // (an https address only) and then ends the application.
    void OpenShutDownModal(const std::string& storeUrl);
    void StartConnection();
    void StartApiConnectUserData();
    void OnCheckUserData(bool iIsSucceeded);
    void ApiConnectUserData();
    void OnResponseUserData(bool iIsSucceeded);
    void ApiConnectMasterData();
    void TouchSimpleMenu();
    void PlayTitleCall();
    void RegisterBackKeySceneAction();
    void UnRegisterBackKeySceneAction();

    // The start and menu buttons' images touchable / untouchable (they stay
    // visible).
    void DispButtons();
    void HideButtons();
    // Shows the download panel and starts its page turning, or hides it and
    // stops it.
    void ActivateWaitingBoard(bool isActive);
    void OnUpdateDownloadProgress(const WaitingBoard::DownloadProgress& downloadProgress);

    // The data-loading routine.
    Engine::Routine CheckEveryView();
    // Starts CheckEveryView on this component.
    void StartApiConnectTermItemData();

    std::uint32_t connectUserFlag() const noexcept { return _connectUserFlag; }
    // The resume point CheckEveryView has reached (0 to 12); -1 before it runs.
    int dataLoadingPoint() const noexcept { return m_dataLoadingPoint; }

    // Whether a master data run of this scene is under way.
    bool masterDataRunning() const noexcept { return m_masterDataRunning; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine StartRoutine();
    void OnOpeningEnded();
    // Asks the tutorial to go on where it was left; false without a tutorial
    // system that can.
    bool TryStartTutorialWhereLeftOff();

    std::shared_ptr<Common::Modal::IModalSystem> modalSystem;
    std::shared_ptr<Application::Tutorial::ITutorialSystem> tutorialSystem;
    std::shared_ptr<::App::IEventObserver> eventObserver;
    std::uint32_t _connectUserFlag = 0;

    // The start button's one armed click.
    std::optional<Rx::Disposable> m_startClick;
    int m_dataLoadingPoint = -1;
    bool m_masterDataRunning = false;
};

} // namespace Quarn::Application::Title::SceneManager
