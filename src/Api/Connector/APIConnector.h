#pragma once
// The request connector: every exchange with the game server (and the download of
// the asset-bundle list) goes through it. A feature client describes a request as
// a ConnectOne and queues it; the connector keeps a first-in first-out queue,
// sends exactly one request at a time, counts its time in scaled frame time,
// shows the loading screen when an answer is slow, and decides what becomes of
// the answer: the success steps, the error-code dialogs, or the time-out and
// failure dialogs.
//
// A successful answer runs, in this order: the server time, the user-data delta
// applied to the user tables, the requester's callback, the maintenance ticker,
// the mission progress; then the next request is sent. So every callback sees
// the updated tables and the synchronised clock, and may queue further requests,
// which run after the ones already waiting.
//
// Each record's callbacks run at most once for its answer; a record the connector
// drops without an answer (a duplicate, a cleared queue) has its failure function
// told so (DroppedRequestCode). A callback that throws is logged and the
// connector goes on as if it had returned (a failure function: not claimed).
//
// An answer larger than its record's limit (AnswerLimit.h: the API answer limit
// of the settings unless the record names its own) ends its request as a
// transport failure while it arrives; nothing of it is kept.
//
// A handled answer and the sending of the next head are a frame apart: the
// answer is handled in the send routine, after the frame update that sends.
//
// A singleton component kept across scene loads. Everything runs on the main
// thread, in the frame update and in the send routines. Log lines are made only
// while the engine log is on.

#include "src/Api/Connector/APITimeChecker.h"
#include "src/Api/Connector/ConnectOne.h"
#include "src/Api/Connector/IAPIConnectorNeighbours.h"
#include "src/Api/Connector/QueuedAddresses.h"
#include "src/App/Singleton/SingletonBehaviour.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "engine/rx/Disposable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quarn::Application::Tutorial {
class ITutorialSystem;
} // namespace Quarn::Application::Tutorial
namespace Quarn::Common::Modal {
class IClearable;
class IModalSystem;
class ModalBase;
class Parameters;
} // namespace Quarn::Common::Modal
namespace Quarn::Domain::Mission::UseCase {
class IMissionProgressUpdater;
} // namespace Quarn::Domain::Mission::UseCase

namespace Quarn::Api {

enum class ErrorRecovery;

class APIConnector final : public SingletonBehaviour<APIConnector> {
public:
    static constexpr std::string_view ClassName = "Quarn.Api.APIConnector";

    APIConnector();
    ~APIConnector() override;

    // The short entry point: a record for iUrl with the fields (none allowed), the
    // parser and callbacks. Method: Get or Post as iApiType says; with None, GET
    // when there are no fields (none or empty), POST otherwise. Not multiple, no
    // retry choice, loading screen allowed. Returns whether it was queued.
    bool WWW(std::string iUrl, std::optional<FormFields> iDic, ApiBase::Response::JsonResponseParser iParser,
             SucceededCallback iSuccess, FailedFunction iFailed = {}, bool iCheckMasterVersion = true,
             ApiType iApiType = ApiType::None);
    // Queues a prepared record. A record whose address is already queued (exact
    // text, the head included) is dropped unless it is IsMultiRegist; its failure
    // function is told (DroppedRequestCode::Duplicate) at the start of the next
    // frame, and false is returned.
    bool WWW(std::shared_ptr<IConnectOne> iConnectOne);

    // The idle query: no request on the wire and none waiting.
    bool IsConnecting() const { return m_Connecting; }
    // The queue length, the head included.
    int WaitingConnectionCount() const { return static_cast<int>(m_ConnectList.size()); }

    // Set when an error code or a transport failure was processed; cleared when a
    // request is queued and by the resends.
    bool OnErrorFlag() const { return m_OnErrorFlag; }
    void SetOnErrorFlag(bool value) { m_OnErrorFlag = value; }

    // The request in flight, or nullptr. Setting one disposes the previous one.
    Engine::WebRequest* request() { return m_request ? &*m_request : nullptr; }
    const Engine::WebRequest* request() const { return m_request ? &*m_request : nullptr; }
    void set_request(std::unique_ptr<Engine::WebRequest> value);

    // Drops everything: time counter 0, pause off, the retry count 0 when
    // iClearRetryCount, the request in flight disposed, the queue emptied (each
    // dropped record's failure function is told DroppedRequestCode::Cleared), the
    // nonce renewed.
    void ClearConnectAll(bool iClearRetryCount);
    // Sends the head again, with the same nonce, in the next frame.
    void ReConnect();
    // Wipes the local account (the local user data's new-user routine, to its
    // end), then marks the take-over record as a re-created user and saves it.
    Engine::Routine CreateNewUser();
    void ResetNonce();

    // The version check of an answer: true (after clearing the queue and opening
    // the update dialog that leads to the title scene) when the server's master
    // data or asset bundles have changed since the tutorial ended.
    bool CheckChangedData(const ApiBase::Response::JsonResponseBase& iResponse);
    // True when the answer carries no error code; otherwise handles the code with
    // the head's failure function or a dialog and returns false.
    bool CheckError(const ApiBase::Response::JsonResponseBase& iResponse);

    void OpenTimeoutModal();
    void OpenFailedModal();
    // An error message dialog whose closing quits the application.
    void OpenShutDownModal(const std::string& iTitle, const std::string& iMessage);
    // An error message dialog; iClosed runs when it has closed.
    void OpenErrorMessageModal(const std::string& iTitle, const std::string& iMessage,
                               std::function<void()> iClosed = {});
    void OpenErrorSelectMessageModal(const std::string& iTitle, const std::string& iMessage,
                                     std::function<void()> iOkPressed, std::function<void()> iNgPressed);
    // The maintenance dialog; its closing closes all dialogs and loads the title scene.
    void OpenMaintenanceModal(const std::string& iMessage);

    // Seconds of scaled frame time one attempt may take; 60.
    float TimeOutInterval() const { return m_TimeOutInterval; }
    // Consecutive failures since the last success or full clear.
    int RetryCount() const { return m_RetryCount; }
    // The queue is halted while a failure dialog is open.
    bool IsPause() const { return m_IsPause; }
    // The nonce the next request carries.
    const std::string& Nonce() const { return m_Nonce; }

    // The components around the connector (loading screen, ticker, scene
    // transition, story engine, application); shared by every connector of the run.
    static void SetNeighbours(std::shared_ptr<IAPIConnectorNeighbours> neighbours);
    // The installed neighbours, or nullptr.
    static IAPIConnectorNeighbours* Neighbours();

protected:
    void Awake() override;
    void Update() override;

private:
    struct DialogSubscription {
        Engine::Handle<::Quarn::Common::Modal::ModalBase> dialog;
        Rx::Disposable subscription;
    };

    void Connect();
    // The queue's changes, which keep the index of queued addresses.
    void PushRecord(std::shared_ptr<IConnectOne> record);
    void PopHead();
    std::deque<std::shared_ptr<IConnectOne>> TakeQueue();
    // Whether a record for `url` is queued (the head included).
    bool IsQueued(const std::string& url);
    void NoteQueued(ConnectOne& record);
    Engine::Routine Send(std::shared_ptr<IConnectOne> head);
    void Result();
    void ToNextConnection(const std::shared_ptr<IConnectOne>& head);
    void ClearConnectAll(bool iClearRetryCount, const IConnectOne* alreadyTold);
    void DisposeRequest();
    // set_request for a request held by value.
    void SetRequest(Engine::WebRequest&& value);

    // Outcomes of an answer that cannot be handed to the success steps.
    void FailTransport(const std::shared_ptr<IConnectOne>& head, const std::string& errorText);
    void SucceedSteps(const std::shared_ptr<IConnectOne>& head, const ResponsePointer& answer);
    void HandleErrorCode(const ApiBase::Response::JsonResponseBase& iResponse);

    // Recovery actions of the dialogs.
    void Resume();
    void Resend();
    void ToHome();
    void ToTitle();
    void NewUser();
    void Quit();

    // The failure function's verdict; false when there is none or it threw.
    static bool TellFailed(const IConnectOne& record, int code, const std::string& message);
    static void TellDropped(const IConnectOne& record, int code, const std::string& message);

    // A recovery action of the connector.
    using Action = void (APIConnector::*)();
    // The action a one-button error dialog runs when it closes (Resume when the
    // handling names none).
    static Action RecoveryAction(ErrorRecovery recovery);
    // An action that runs only while this connector lives.
    std::function<void()> Guarded(Action action);
    void OpenDialog(std::shared_ptr<::Quarn::Common::Modal::Parameters> parameters);
    void SubscribeClosed(Engine::Handle<::Quarn::Common::Modal::ModalBase> dialog, std::function<void()> onClosed);

    void ShowLoading();
    void HideLoading();
    bool IsLoadingShowing();

    float m_TimeOutInterval = 60.0f;
    // Held in place: a web request is one pointer to its transfer, so a block
    // of its own would be one more allocation every request.
    std::optional<Engine::WebRequest> m_request;
    bool m_Connecting = false;
    bool m_IsReceived = false;
    float m_TimeCounter = 0.0f;
    bool m_OnErrorFlag = false;
    std::deque<std::shared_ptr<IConnectOne>> m_ConnectList;
    // The queued records by their addresses: the duplicate check without a
    // walk of the queue. It holds while every queued
    // record is a ConnectOne whose address stayed as it was queued (a change
    // of one marks it stale, and the next check rebuilds it); with records of
    // other kinds, whose address may change at any time, the check walks the
    // queue.
    QueuedAddresses m_QueuedUrls;
    int m_OtherQueuedRecords = 0;
    std::uint64_t m_QueuedUrlChangesSeen = 0;
    bool m_QueuedUrlsStale = false;
    int m_RetryCount = 0;
    std::string m_Nonce;
    bool m_IsPause = false;
    Quarn::Domain::Usecase::UserUpdateReflection m_UserUpdate;
    APITimeChecker m_TimeChecker;
    std::shared_ptr<::Quarn::Application::Tutorial::ITutorialSystem> tutorialSystem;
    std::shared_ptr<::Quarn::Common::Modal::IClearable> modalCleaner;
    std::shared_ptr<::Quarn::Domain::Mission::UseCase::IMissionProgressUpdater> missionProgressUpdater;

    // Which send the request in flight belongs to: a send routine hands its answer
    // on only while its own request is still the current one, so a request that
    // was resent, cleared or replaced is never processed twice.
    std::uint64_t m_RequestId = 0;
    std::uint64_t m_SendCount = 0;
    // Why the request in flight could not be built; it then ended at once.
    std::optional<std::string> m_SendFailure;
    std::uint64_t m_NonceRenewals = 0;
    std::vector<DialogSubscription> m_DialogSubscriptions;
};

} // namespace Quarn::Api
