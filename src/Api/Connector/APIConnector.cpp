/*
 * Sends queued API requests one at a time and carries each answer to its callbacks. Update starts
 * the front record with Connect, whose Send routine builds the request, waits over frames and
 * calls Result; Update calls Result itself when time runs out. Result parses and checks the
 * answer, then runs the success steps and moves on, or tells the failure function and, if that
 * does not claim the failure, opens a dialog. m_IsPause holds the queue while a dialog waits;
 * Resume, Resend and ToTitle lift it. An address index beside the queue finds duplicates.
 */
#include "src/Api/Connector/APIConnector.h"

#include "src/Api/Connector/AnswerLimit.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/Api/Connector/ErrorHandling.h"
#include "src/Api/Log/ApiLogMask.h"
#include "src/Api/Request/ApiConnection.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/Diagnostics/FormattedLog.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/App/Time/ServerTime.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Common/Modal/ModalMaintenance.h"
#include "src/Domain/Mission/UseCase/IMissionProgressUpdater.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

namespace Quarn::Api {

using ApiBase::Response::JsonResponseBase;
using Key = GameStrings::Key;

namespace {

// A failure count above this opens the shut-down dialog: the sixth failure in a row.
constexpr int kRetryLimit = 5;
// Seconds a request may wait before the loading screen shows.
constexpr float kShowConnectingSeconds = 1.0f;
// While an object of this name exists (the title's download panel), the
// connector leaves the loading screen alone.
constexpr std::string_view kWaitingBoard = "WaitingBoard";

// Holds the one set of neighbours that every connector of the process shares. It is empty until
// SetNeighbours is called, so users of it must expect null.
std::shared_ptr<IAPIConnectorNeighbours>& InstalledNeighbours() {
    static Engine::ProcessGlobal<std::shared_ptr<IAPIConnectorNeighbours>> s_Neighbours{"the connector neighbours"};
    return s_Neighbours.Get();
}

// Writes the line that `text` makes; the line is made only while the log is on,
// so a request costs no text building (nor masking of its answer) otherwise.
template <class MakeText>
void LogNetwork(MakeText&& text) {
    if (Engine::Log::Enabled()) {
        FormattedLog::Log(FormattedLog::Tag::NETWORK, "{0}", text());
    }
}

// Exact equality of two addresses. Queued addresses mostly differ in their
// ends (the query, the last path part) and often not in their lengths, so the
// last characters are compared before the whole text.
bool SameAddress(const std::string& a, const std::string& b) {
    // Two addresses ending in "Page=1" and "Page=2" have equal lengths but differ in the last
    // character, so the full comparison is skipped. The empty() test keeps back() from being
    // called on an empty string.
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

// The record as a ConnectOne, or null for a record of another kind. The class
// is final, so its exact type tells, without a walk of the class hierarchy.
ConnectOne* AsConnectOne(IConnectOne* record) {
    return record != nullptr && typeid(*record) == typeid(ConnectOne) ? static_cast<ConnectOne*>(record) : nullptr;
}

// A missing neighbour is told on every answer; the text is made only while the
// log is on.
void WarnMissing(std::string_view what) { Engine::Log::WarningFormat("APIConnector: {0}", what); }

// A null locator and an unregistered T both come back as null, so callers test the pointer.
// Exceptions other than KeyNotFoundException pass through to the caller.
template <class T>
std::shared_ptr<T> ResolveFrom(const std::shared_ptr<ServiceLocator::IServiceLocator>& locator) {
    if (!locator) return nullptr;
    try {
        return locator->Resolve<T>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

// Looked up anew for each dialog, unlike modalCleaner, which Awake resolves once and keeps.
std::shared_ptr<Common::Modal::IModalSystem> ResolveModalSystem() {
    return ResolveFrom<Common::Modal::IModalSystem>(ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>());
}

std::string Text(Key key) { return GameStrings::GetString(key); }

} // namespace

APIConnector::APIConnector() = default;
APIConnector::~APIConnector() = default;

// Null is accepted and takes the neighbours out again; from then on the steps that need them are
// skipped, mostly with a warning.
void APIConnector::SetNeighbours(std::shared_ptr<IAPIConnectorNeighbours> neighbours) {
    InstalledNeighbours() = std::move(neighbours);
}

// The pointer is borrowed. A later SetNeighbours can release the object, so it is fetched at each
// use and not kept.
IAPIConnectorNeighbours* APIConnector::Neighbours() { return InstalledNeighbours().get(); }

void APIConnector::Awake() {
    // An instance that is not the one kept stops here, with no nonce and no resolved services.
    if (!KeepOnlyInstance()) return;
    ResetNonce();
    // Each of these three may stay null; the code that uses them tests for that, and the warnings
    // below tell what is lost.
    tutorialSystem = ResolveFrom<Application::Tutorial::ITutorialSystem>(
        ServiceLocator::ServiceLocatorProvider::Resolve<Application::Tutorial::Locator::Locator>());
    const auto appLocator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    modalCleaner = ResolveFrom<Common::Modal::IClearable>(appLocator);
    missionProgressUpdater = ResolveFrom<Domain::Mission::UseCase::IMissionProgressUpdater>(appLocator);
    if (!tutorialSystem) WarnMissing("no tutorial system; answers are checked for new data versions at once");
    if (!modalCleaner) WarnMissing("no modal system to close the dialogs with");
    if (!missionProgressUpdater) WarnMissing("no mission progress updater; answers' mission progress is not passed on");
}

// -- queueing

bool APIConnector::WWW(std::string iUrl, std::optional<FormFields> iDic, ApiBase::Response::JsonResponseParser iParser,
                       SucceededCallback iSuccess, FailedFunction iFailed, bool iCheckMasterVersion, ApiType iApiType) {
    // The record comes and goes with every request: a kept small block, from
    // the lists the request's routine already takes its own from.
    auto record = Rx::detail::MakeShared<ConnectOne>();
    // iDic is still read in the None case, so this choice has to come before SetParameters moves
    // the fields away. With None, a null or empty form gives a GET and a form with one field gives
    // a POST; with Post, an empty form still goes out as a POST.
    switch (iApiType) {
    case ApiType::Get:
        record->SetConnectType(ConnectType::Get);
        break;
    case ApiType::Post:
        record->SetConnectType(ConnectType::Post);
        break;
    case ApiType::None:
        record->SetConnectType((!iDic || iDic->Empty()) ? ConnectType::Get : ConnectType::Post);
        break;
    }
    record->SetUrl(std::move(iUrl));
    record->SetParameters(std::move(iDic));
    record->SetIsMultiRegist(false);
    record->SetIsRetrySelect(false);
    record->SetIsShowConnecting(true);
    record->SetCheckMasterVersion(iCheckMasterVersion);
    record->SetParser(std::move(iParser));
    record->SetSucceeded(std::move(iSuccess));
    record->SetFailed(std::move(iFailed));
    return WWW(std::move(record));
}

// Returns true once the record is in the queue; sending starts later, from Update. A null record
// or a refused duplicate returns false and leaves the queue as it was.
bool APIConnector::WWW(std::shared_ptr<IConnectOne> iConnectOne) {
    if (!iConnectOne) return false;
    // A record that allows multiple registration skips the duplicate test and can stand in the
    // queue beside others with its address.
    if (!iConnectOne->IsMultiRegist()) {
        const std::string& url = iConnectOne->Url();
        if (IsQueued(url)) {
            LogNetwork([&] { return "WWW Connect Duplicate : " + url; });
            // Told in the next frame, so a failure function that queues the same
            // address again cannot recurse into this call.
            if (iConnectOne->Failed()) {
                // The posted function owns the record and a copy of the address, because `url`
                // refers into a record that the caller may drop as soon as this call returns.
                const bool posted = Engine::Runtime::Post([record = iConnectOne, url] {
                    TellDropped(*record, DroppedRequestCode::Duplicate, "WWW Connect Duplicate : " + url);
                });
                // When nothing can be posted, the failure function runs at once, inside this call,
                // so that the requester still hears of the refusal.
                if (!posted) TellDropped(*iConnectOne, DroppedRequestCode::Duplicate, "WWW Connect Duplicate : " + url);
            }
            return false;
        }
    }
    // An accepted request clears the error mark that an earlier failure left.
    m_OnErrorFlag = false;
    PushRecord(std::move(iConnectOne));
    // iConnectOne was moved into the queue, so the record is read through the queue's last entry
    // from here on.
    const IConnectOne& added = *m_ConnectList.back();
    LogNetwork([&] { return "WWW Connect Set : " + added.Url(); });
    if (const FormFields* fields = added.Parameters()) {
        LogNetwork([fields] {
            std::string text = "WWW Connect Set Parameter : ";
            for (const auto& [name, value] : *fields) {
                text += "\n" + name + " : " + ApiLogMask::FieldValue(name, value);
            }
            return text;
        });
    }
    return true;
}

// -- the queue

void APIConnector::PushRecord(std::shared_ptr<IConnectOne> record) {
    if (auto* known = AsConnectOne(record.get())) {
        // One count per queue entry, taken back by PopHead and TakeQueue. Entries have to go in
        // and out through these methods, or the counts and the address index stop matching the
        // queue.
        ++known->m_QueuedCount;
        // While the index is stale the address need not be added: the next IsQueued that uses the
        // index rebuilds it from the whole queue, this record included.
        if (!m_QueuedUrlsStale) NoteQueued(*known);
    } else {
        // Records of other kinds are only counted. While one is queued, IsQueued walks the queue
        // instead of asking the index.
        ++m_OtherQueuedRecords;
    }
    m_ConnectList.push_back(std::move(record));
}

// Calls front() without a test, so the queue must not be empty; ToNextConnection checks that
// first.
void APIConnector::PopHead() {
    // Moved out before pop_front, so the record lives until the bookkeeping below is done.
    const std::shared_ptr<IConnectOne> head = std::move(m_ConnectList.front());
    m_ConnectList.pop_front();
    if (auto* known = AsConnectOne(head.get())) {
        --known->m_QueuedCount;
        // A stale index is rebuilt from the queue later, so taking one entry out of it now would
        // gain nothing.
        if (m_QueuedUrlsStale) return;
        // The address stayed as it was queued unless one changed since.
        if (ConnectOne::s_QueuedUrlChanges != m_QueuedUrlChangesSeen) {
            // After an address change the stored hash may no longer describe the record's address,
            // so no single removal is tried and the whole index is marked for rebuilding.
            m_QueuedUrlsStale = true;
            return;
        }
        m_QueuedUrls.Remove(*known, known->m_QueuedAddressHash);
    } else {
        --m_OtherQueuedRecords;
    }
}

// Empties the queue and resets its bookkeeping in one step, and hands the old entries to the
// caller. Callbacks run on the returned entries can therefore queue new requests without
// disturbing the loop over the old ones.
std::deque<std::shared_ptr<IConnectOne>> APIConnector::TakeQueue() {
    std::deque<std::shared_ptr<IConnectOne>> taken;
    taken.swap(m_ConnectList);
    for (const std::shared_ptr<IConnectOne>& record : taken) {
        if (auto* known = AsConnectOne(record.get())) --known->m_QueuedCount;
    }
    m_QueuedUrls.Clear();
    m_OtherQueuedRecords = 0;
    m_QueuedUrlsStale = false;
    // The empty index agrees with the empty queue whatever addresses changed before, so those
    // changes count as seen.
    m_QueuedUrlChangesSeen = ConnectOne::s_QueuedUrlChanges;
    return taken;
}

bool APIConnector::IsQueued(const std::string& url) {
    // The index knows only ConnectOne records, so a single record of another kind makes it
    // incomplete, and every queued address is compared instead.
    if (m_OtherQueuedRecords > 0) {
        return std::any_of(m_ConnectList.begin(), m_ConnectList.end(),
                           [&](const std::shared_ptr<IConnectOne>& record) { return SameAddress(record->Url(), url); });
    }
    // The index is brought up to date only when it is asked. If the change counter stood at 3 when
    // the index was last valid and is 4 now, some queued address has changed; the index is
    // cleared, refilled from the queue, and 4 is remembered.
    if (m_QueuedUrlsStale || ConnectOne::s_QueuedUrlChanges != m_QueuedUrlChangesSeen) {
        m_QueuedUrls.Clear();
        // Without records of other kinds, every queued record is a ConnectOne.
        for (const std::shared_ptr<IConnectOne>& record : m_ConnectList) NoteQueued(*AsConnectOne(record.get()));
        m_QueuedUrlsStale = false;
        m_QueuedUrlChangesSeen = ConnectOne::s_QueuedUrlChanges;
    }
    return m_QueuedUrls.Contains(url, QueuedAddresses::HashOf(url));
}

void APIConnector::NoteQueued(ConnectOne& record) {
    // The hash is kept in the record so that PopHead can remove the entry under the same hash it
    // was added with.
    record.m_QueuedAddressHash = QueuedAddresses::HashOf(record.Url());
    m_QueuedUrls.Add(record, record.m_QueuedAddressHash);
}

// -- the frame

void APIConnector::Update() {
    // A pause stops both the clock and the start of new requests, so the time a dialog stays open
    // does not count towards the timeout.
    if (m_IsPause) return;
    if (m_request) {
        m_TimeCounter += Engine::Time::DeltaTime();
        // The loading screen waits until the request has run for one second, so quick answers pass
        // without it, and the front record can refuse it altogether.
        if (m_TimeCounter >= kShowConnectingSeconds && !m_ConnectList.empty() &&
            m_ConnectList.front()->IsShowConnecting() && !IsLoadingShowing() &&
            !Engine::GameObject::Find(kWaitingBoard)) {
            ShowLoading();
        }
        if (m_TimeCounter >= m_TimeOutInterval) {
            Result();
            // Reset only after Result, which reads the counter to tell a timeout from an arrived
            // answer. Set to zero earlier, the unfinished request would be read as if it had
            // ended.
            m_TimeCounter = 0.0f;
        }
    }
    // Result may have disposed of the request, opened a dialog or emptied the queue, so the
    // conditions are tested afresh. If the way is free, the next request starts in this same
    // frame.
    if (!m_request && !m_IsPause && !m_ConnectList.empty()) {
        Connect();
    }
}

void APIConnector::Connect() {
    // One request at a time: a call while another request is held, or with nothing queued, does
    // nothing.
    if (m_request || m_ConnectList.empty()) return;
    m_TimeCounter = 0.0f;
    m_Connecting = true;
    m_IsReceived = false;
    // A shared copy, so the record outlives a queue that is cleared while its request runs.
    const std::shared_ptr<IConnectOne> head = m_ConnectList.front();
    StartCoroutine(Send(head));
    m_TimeChecker.Start();
    LogNetwork([&] { return "WWW Connect Start : " + head->Url(); });
}

Engine::Routine APIConnector::Send(std::shared_ptr<IConnectOne> head) {
    // The number ties this routine to its own request. Once the request is replaced or disposed
    // of, m_RequestId differs and the routine ends without touching the newer one.
    const std::uint64_t id = ++m_SendCount;
    std::optional<Engine::WebRequest> built;
    std::optional<std::string> failure;
    try {
        GlobalData& global = GlobalData::Get();
        // Nothing runs between here and the request's making that could
        // change the head's address, so it is read in place.
        const std::string& url = head->Url();
        // Stays false if the account address cannot be looked up; only an exact match of the
        // addresses sets it.
        bool isUserRequest = false;
        try {
            // Looked up in the table in place, without a copy of its entry.
            const UrlDefine::UrlDataOne* const user = UrlDefine::FindData(UrlDefine::Kind::User);
            isUserRequest = user != nullptr && user->GetUrl() == url;
        } catch (const std::exception&) {
            // Without a configured API server there is no account address to
            // match; the request goes out as it is.
        }
        // The nonce is read at sending time. Resend and ReConnect do not renew it, so a repeated
        // request carries the nonce of the first try.
        Engine::WebHeaderValues headers =
            ApiRequestHeaders::Values(global.localUserData, global.takeOver, m_Nonce, isUserRequest);
        built.emplace(head->ConnectType() == ConnectType::Get
                          ? ApiGetConnection::Request(url, head->Parameters(), std::move(headers))
                          : ApiPostConnection::Request(url, head->Parameters(), std::move(headers)));
        const std::uint64_t limit = head->MaxAnswerBytes();
        // A record limit of 0 means it sets none, and the general limit for API answers applies.
        built->SetMaxResponseBytes(limit != 0 ? limit : AnswerLimit::ApiAnswers());
        built->Send();
    } catch (const std::exception& error) {
        // A request that cannot be written (an identity text with a line break,
        // an address that is not a web address) fails like a lost connection.
        failure = std::string("The request could not be sent: ") + error.what();
        Engine::Log::Error("APIConnector: " + *failure);
        // A stand-by request with an empty address takes the place of the one that could not be
        // built, so the waiting below and Result work as usual. m_SendFailure makes Result treat
        // it as a network error, whatever this request brings.
        built.emplace(Engine::WebRequest::Get(std::string()));
        built->Send();
    }
    // SetRequest clears both the id and the failure text, so the two assignments below have to
    // follow it.
    SetRequest(std::move(*built));
    m_RequestId = id;
    m_SendFailure = std::move(failure);

    while (m_RequestId == id && m_request && !m_request->IsDone()) {
        co_await Engine::NextFrame{};
    }
    // An answer that arrives while a dialog is open is held until the pause ends, so its callbacks
    // do not run behind the dialog.
    while (m_IsPause) {
        co_await Engine::NextFrame{};
    }
    // Checked again because the recovery action that ended the pause may have disposed of the
    // request; Resume keeps it, and its answer is then handled here.
    if (m_RequestId == id && m_request) {
        Result();
    }
}

// A given request replaces the current one, and null disposes of it. Either way the object `value`
// owned is gone or emptied afterwards.
void APIConnector::set_request(std::unique_ptr<Engine::WebRequest> value) {
    if (value) {
        SetRequest(std::move(*value));
    } else {
        DisposeRequest();
    }
}

void APIConnector::SetRequest(Engine::WebRequest&& value) {
    m_request = std::move(value);
    // An id of 0 means that no Send routine owns the request yet. A routine waiting for the
    // earlier request sees the change and ends.
    m_RequestId = 0;
    m_SendFailure.reset();
}

void APIConnector::DisposeRequest() {
    m_request.reset();
    m_RequestId = 0;
    m_SendFailure.reset();
}

// -- the outcome of the head

void APIConnector::Result() {
    // With no record left there is nobody to tell, so the outcome is dropped and the connector
    // becomes idle.
    if (m_ConnectList.empty()) {
        DisposeRequest();
        m_Connecting = false;
        return;
    }
    const std::shared_ptr<IConnectOne> head = m_ConnectList.front();
    // Read in place: `head` keeps the record, and with it the text, alive
    // while this runs.
    const std::string& url = head->Url();

    // A missing request is treated like one whose time ran out. In both cases the head stays in
    // the queue, which lets the dialog's choice continue or repeat it.
    if (!m_request || m_TimeCounter >= m_TimeOutInterval) {
        m_Connecting = false;
        LogNetwork([&] { return "WWW Connect TimeOut : " + url; });
        // A failure function that returns true has dealt with the timeout itself: no dialog opens
        // and the failure count does not rise.
        if (TellFailed(*head, static_cast<int>(ErrorCode::TIMEOUT), "WWW Connect TimeOut : " + url)) {
            HideLoading();
            return;
        }
        OpenTimeoutModal();
        return;
    }

    // What the request brought, taken out before any callback runs: a callback
    // may clear the queue and with it the request.
    const bool networkError = m_SendFailure.has_value() || m_request->IsNetworkError();
    // The two kinds of error exclude each other, with the network error first. An HTTP error may
    // still have a body, which is read below; a network error's body is not.
    const bool httpError = !networkError && m_request->IsHttpError();
    const std::string errorText = m_SendFailure ? *m_SendFailure : m_request->Error();
    // After a transport failure no complete answer arrived: what came is not
    // read. The body is read in place: it is not used once the parser is done,
    // before anything that could dispose of the request runs.
    std::string_view body;
    if (!networkError) {
        const std::vector<std::uint8_t>& data = m_request->Data();
        body = std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
    }

    ResponsePointer answer;
    // The body is examined even after an HTTP error, so a readable answer with an error code is
    // handled by that code. Only if CheckError and the version check let it pass does it end as a
    // transport failure with the HTTP error text.
    if (!body.empty()) {
        m_Connecting = false;
        LogNetwork([&] { return "WWW Connect Response : " + url + "\nresult :" + ApiLogMask::Body(body); });
        std::string parseError;
        try {
            // A missing parser, a parser that throws and an answer that is null or unreadable all
            // end in the same branch below; parseError only tells them apart in the log.
            if (head->Parser()) {
                answer = head->Parser()(body);
            } else {
                parseError = "no parser";
            }
        } catch (const std::exception& error) {
            parseError = error.what();
        }
        if (!answer || answer->IsUnreadable()) {
            if (parseError.empty()) parseError = "the body is not a readable answer";
            Engine::Log::Error("WWW Connect Parse Error : " + url + " : " + parseError);
            FailTransport(head, "WWW Connect Unreadable Response : " + url);
            return;
        }
        // CheckError has already told the head or opened a dialog when it returns false, and it
        // has disposed of the request, so `body` must not be used from here on.
        if (!CheckError(*answer)) {
            m_OnErrorFlag = true;
            return;
        }
        // Comes after the error check, so the versions in an error answer are not taken over. The
        // failure function's verdict is ignored because the way back to the title is already being
        // offered.
        if (head->CheckMasterVersion() && CheckChangedData(*answer)) {
            TellFailed(*head, static_cast<int>(ErrorCode::COMMON_BACK_TITLE), std::string());
            HideLoading();
            return;
        }
    }

    if (!networkError && !httpError) {
        if (!answer) {
            // An empty answer tells the requester nothing; it is a failure, not a
            // success without a callback.
            FailTransport(head, "WWW Connect Empty Response : " + url);
            return;
        }
        m_TimeChecker.End(url);
        m_Connecting = false;
        m_IsReceived = true;
        // The head is still at the front while its success callback runs. Queueing the same
        // address from that callback is therefore refused as a duplicate, unless the new record
        // allows multiple registration.
        SucceedSteps(head, answer);
        ToNextConnection(head);
        // The loading screen stays up between queued requests and goes only when the last one is
        // done.
        if (m_ConnectList.empty()) HideLoading();
        return;
    }

    FailTransport(head, errorText);
}

// Handles lost connections, HTTP errors, and empty or unreadable bodies. Unlike CheckError it
// leaves the queue alone, so the head is still at the front for Resend.
void APIConnector::FailTransport(const std::shared_ptr<IConnectOne>& head, const std::string& errorText) {
    LogNetwork([&] { return "WWW Connect Failed : " + errorText; });
    m_OnErrorFlag = true;
    m_Connecting = false;
    if (TellFailed(*head, static_cast<int>(ErrorCode::NETWORK), errorText)) {
        HideLoading();
        return;
    }
    OpenFailedModal();
}

void APIConnector::SucceedSteps(const std::shared_ptr<IConnectOne>& head, const ResponsePointer& answer) {
    // Time and user data are brought up to date before the callback, so that the callback already
    // finds the new state.
    if (answer->ServerTime) {
        App::ServerTime::Instance().SyncTime(answer->GetServerTime());
    }
    m_UserUpdate.Reflection(answer->UserUpdate.get());
    if (const SucceededCallback& succeeded = head->Succeeded()) {
        // A throwing callback is logged and goes no further: the ticker and mission steps below
        // still run, and the caller still removes the head instead of sending it again.
        try {
            succeeded(answer);
        } catch (const std::exception& error) {
            Engine::Log::Error("APIConnector: the success callback of " + head->Url() + " failed");
            Engine::Log::Exception(error);
        }
    }
    if (answer->Telop) {
        if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
            neighbours->SetTelopData(&*answer->Telop);
        } else {
            WarnMissing("no ticker to hand the maintenance ticker to");
        }
    }
    // Mission progress is passed on after the callback, so the callback itself cannot count on
    // seeing it.
    if (answer->UserMissionUpdate && missionProgressUpdater) {
        missionProgressUpdater->SetData(*answer->UserMissionUpdate);
    }
}

void APIConnector::ToNextConnection(const std::shared_ptr<IConnectOne>& head) {
    m_TimeCounter = 0.0f;
    m_IsPause = false;
    // One success ends the run of failures: after five failures and a success, the next failure
    // counts as the first.
    m_RetryCount = 0;
    DisposeRequest();
    // The head's callback may have cleared the queue already; then the record at
    // the front is a new one and stays.
    if (!m_ConnectList.empty() && m_ConnectList.front() == head) {
        PopHead();
    }
    // The next request gets a new nonce, because the one just answered is used up.
    ResetNonce();
}

// -- clearing and resending

void APIConnector::ClearConnectAll(bool iClearRetryCount) { ClearConnectAll(iClearRetryCount, nullptr); }

// The record `alreadyTold` is dropped like the others but not told here, because the caller tells
// it with a code of its own. Null means that every record is told.
void APIConnector::ClearConnectAll(bool iClearRetryCount, const IConnectOne* alreadyTold) {
    m_TimeCounter = 0.0f;
    m_IsPause = false;
    if (iClearRetryCount) m_RetryCount = 0;
    DisposeRequest();
    // Nothing is on the wire any more; left set, the idle query would wait forever.
    m_Connecting = false;
    // The queue is emptied and the nonce renewed before any failure function runs. A function that
    // queues a new request thus adds it to a fresh queue, and that request is not cleared by this
    // call.
    const std::deque<std::shared_ptr<IConnectOne>> dropped = TakeQueue();
    ResetNonce();
    for (const std::shared_ptr<IConnectOne>& record : dropped) {
        if (record.get() == alreadyTold) continue;
        TellDropped(*record, DroppedRequestCode::Cleared, "WWW Connect Cleared : " + record->Url());
    }
}

// Disposing of the request is what causes the resend: the head is still queued, so the next Update
// finds no request and connects it again with the same nonce.
void APIConnector::ReConnect() {
    m_IsPause = false;
    m_OnErrorFlag = false;
    DisposeRequest();
}

void APIConnector::ResetNonce() {
    // Without a running engine the clock cannot be read, so 0.0 is used. The renewal number still
    // differs from call to call, also when two calls see the same time.
    const double now = Engine::Runtime::TryCurrent() != nullptr ? Engine::Time::RealtimeSinceStartup() : 0.0;
    m_Nonce = ApiNonce::Create(now, ++m_NonceRenewals, LocalUserDataController::CHECK_SALT());
}

Engine::Routine APIConnector::CreateNewUser() {
    GlobalData& global = GlobalData::Get();
    co_await global.localUserData.CreateNewUser();
    // Set and saved only after the new user's creation has finished; the co_await holds the
    // routine until then.
    global.takeOver.takeover_new_user = 1;
    global.takeOver.TakeOverNewUserSave();
}

// -- checks of an answer

bool APIConnector::CheckChangedData(const JsonResponseBase& iResponse) {
    // During the tutorial nothing is recorded, so the difference in versions remains and is found
    // by a later answer, once the tutorial has ended.
    if (tutorialSystem && !tutorialSystem->IsEnded()) return false;
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
        neighbours->SetAdventureVersion(iResponse.AdvAssetBundleVersion);
    } else {
        WarnMissing("no story engine to tell the content version");
    }
    LocalUserDataController& local = GlobalData::Get().localUserData;
    bool changed = false;
    // Both versions are compared and recorded before deciding, so one answer can ask for both
    // downloads. Storing the new version also keeps the same difference from being reported again
    // by the next answer.
    if (iResponse.IsChangedMaster(local.master_version)) {
        local.need_redownload_master = true;
        local.master_version = iResponse.MasterVersionSum;
        changed = true;
    }
    if (iResponse.IsChangedAssetBundle(local.assetbundle_version)) {
        local.need_redownload_assetbundle = true;
        local.assetbundle_version = iResponse.AssetBundleVersion;
        changed = true;
    }
    if (!changed) return false;

    // The head is told by the caller, with the code that sends the client back
    // to the title scene.
    const IConnectOne* head = m_ConnectList.empty() ? nullptr : m_ConnectList.front().get();
    // The raw `head` stays valid through the clearing only because Result holds the record; a new
    // caller has to do the same.
    ClearConnectAll(true, head);
    const Engine::Handle<APIConnector> self(this);
    OpenErrorMessageModal(Text(Key::UpdateDataTitle), Text(Key::UpdateDataMessage), [self] {
        // The dialog may outlast the connector, so the connector is asked for when the dialog
        // closes and not captured directly.
        APIConnector* connector = self.Get();
        if (!connector) return;
        if (connector->modalCleaner) connector->modalCleaner->Clear();
        if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
            neighbours->ToTitle();
        } else {
            WarnMissing("no scene transition to return to the title scene with");
        }
    });
    return true;
}

bool APIConnector::CheckError(const JsonResponseBase& iResponse) {
    if (!iResponse.IsError()) return true;
    // Kept by a shared pointer because the next call empties the queue, and the head has to be
    // told after that.
    const std::shared_ptr<IConnectOne> head = m_ConnectList.empty() ? nullptr : m_ConnectList.front();
    // The failure count is kept, so repeated error answers add up.
    ClearConnectAll(false, head.get());
    // Has to follow ClearConnectAll, which lifts the pause. It also holds back requests that the
    // dropped records' failure functions have just queued.
    m_IsPause = true;
    ++m_RetryCount;
    // The count is shared by error answers, timeouts and transport failures that were not claimed.
    // Two of each with no reset between them make six, and 6 > 5 opens the shut-down dialog. An
    // error answer counts even when the head claims it, because the count rises before the head is
    // told.
    if (m_RetryCount > kRetryLimit) {
        OpenShutDownModal(std::string(), Text(Key::ConnectionUnstableErrorRetryMessage));
        return false;
    }
    LogNetwork([&] { return "WWW Connect Error : " + std::to_string(iResponse.Code); });
    LogNetwork([&] { return "WWW Connect Error Dev Comment : " + iResponse.Message; });
    if (head && head->Failed()) {
        // A true verdict means the requester handles the error: the pause ends, so the queue can
        // go on, and no dialog opens.
        if (TellFailed(*head, iResponse.Code, iResponse.Message + Text(Key::SuggestAppsTryMessage))) {
            m_IsPause = false;
            HideLoading();
            return false;
        }
    }
    HandleErrorCode(iResponse);
    HideLoading();
    return false;
}

void APIConnector::HandleErrorCode(const JsonResponseBase& iResponse) {
    const int code = iResponse.Code;
    const ErrorHandling& handling = ErrorHandlingOf(code);
    const std::string& serverText = iResponse.Message;
    // Some codes let the queue go on while their dialog is still open; for the rest the pause
    // lasts until a recovery action lifts it.
    if (handling.resumesQueue) m_IsPause = false;

    std::string message;
    switch (handling.text) {
    case ErrorText::Server:
        message = serverText;
        break;
    case ErrorText::ServerWithSuggestion:
        message = serverText + Text(Key::SuggestAppsTryMessage);
        break;
    case ErrorText::Fixed:
        // The Fixed, UserId and UserIdAndErrorId kinds read handling.message without a test, so a
        // table entry of these kinds must carry a message key.
        message = Text(*handling.message);
        break;
    case ErrorText::UserId:
    case ErrorText::UserIdAndErrorId:
        message = GameStrings::GetStringFormat(*handling.message, GlobalData::Get().localUserData.user_id());
        // For code 123 the text gains a last line "エラーID = 123".
        if (handling.text == ErrorText::UserIdAndErrorId) message += "\nエラーID = " + std::to_string(code);
        break;
    }
    const std::string title = handling.title ? Text(*handling.title) : std::string();

    switch (handling.dialog) {
    case ErrorDialog::Message:
        OpenErrorMessageModal(title, message, Guarded(RecoveryAction(handling.recovery)));
        break;
    case ErrorDialog::YesNo:
        // The dialog takes both choices as actions: yes creates a new user, no quits.
        OpenErrorSelectMessageModal(title, message, Guarded(&APIConnector::NewUser), Guarded(&APIConnector::Quit));
        break;
    case ErrorDialog::Maintenance:
        if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
            // Null clears the ticker's data before it is closed.
            neighbours->SetTelopData(nullptr);
            neighbours->CloseTelop();
        } else {
            WarnMissing("no ticker to stop for the maintenance");
        }
        OpenMaintenanceModal(message);
        break;
    }
}

APIConnector::Action APIConnector::RecoveryAction(ErrorRecovery recovery) {
    switch (recovery) {
    case ErrorRecovery::ToHome:
        return &APIConnector::ToHome;
    case ErrorRecovery::ToTitle:
        return &APIConnector::ToTitle;
    case ErrorRecovery::Quit:
        return &APIConnector::Quit;
    // None and Resume both lead to plain Resume, so closing the dialog always lifts the pause.
    case ErrorRecovery::None:
    case ErrorRecovery::Resume:
        break;
    }
    return &APIConnector::Resume;
}

// -- the failure dialogs

void APIConnector::OpenTimeoutModal() {
    LogNetwork([] { return std::string("===Connection Timeout!!==="); });
    // Counted only here, after the head's failure function has declined the timeout.
    ++m_RetryCount;
    m_TimeCounter = 0.0f;
    m_IsPause = true;
    if (m_RetryCount > kRetryLimit) {
        OpenShutDownModal(std::string(), Text(Key::ConnectionUnstableErrorRetryMessage));
        return;
    }
    if (m_IsReceived && !m_ConnectList.empty()) {
        OpenErrorMessageModal(Text(Key::DataMismatchTitle), Text(Key::DataMismatchMessage),
                              Guarded(&APIConnector::ToTitle));
    } else if (!m_ConnectList.empty() && m_ConnectList.front()->IsRetrySelect()) {
        OpenErrorSelectMessageModal(Text(Key::ConnectionFailedTitle), Text(Key::ConfirmRetryYesNoMessage),
                                    Guarded(&APIConnector::Resend), Guarded(&APIConnector::ToTitle));
    } else {
        // Closing this dialog only resumes: the request is kept, and waiting for its answer goes
        // on with the clock back at zero.
        OpenErrorMessageModal(Text(Key::ConnectingTitle), Text(Key::ConnectingMessage), Guarded(&APIConnector::Resume));
    }
}

void APIConnector::OpenFailedModal() {
    LogNetwork([] { return std::string("===Connection Failed!!==="); });
    ++m_RetryCount;
    m_TimeCounter = 0.0f;
    m_IsPause = true;
    if (m_RetryCount > kRetryLimit) {
        OpenShutDownModal(std::string(), Text(Key::ConnectionUnstableErrorRetryMessage));
        return;
    }
    const Engine::Handle<APIConnector> self(this);
    OpenErrorSelectMessageModal(Text(Key::ConnectionFailedTitle), Text(Key::ConfirmRetryYesNoMessage),
                                Guarded(&APIConnector::Resend), [self] {
                                    if (APIConnector* connector = self.Get()) {
                                        connector->HideLoading();
                                        connector->ToTitle();
                                    }
                                });
}

void APIConnector::OpenShutDownModal(const std::string& iTitle, const std::string& iMessage) {
    OpenErrorMessageModal(iTitle, iMessage, Guarded(&APIConnector::Quit));
}

void APIConnector::OpenErrorMessageModal(const std::string& iTitle, const std::string& iMessage,
                                         std::function<void()> iClosed) {
    const auto modalSystem = ResolveModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("APIConnector: no modal system to show \"" + iTitle + "\" with");
        return;
    }
    // The dialog has to be open before GetModal can hand it over for the subscription below.
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(iTitle, iMessage), true);
    SubscribeClosed(modalSystem->GetModal<Common::Modal::ModalErrorMessage>(), std::move(iClosed));
}

void APIConnector::OpenErrorSelectMessageModal(const std::string& iTitle, const std::string& iMessage,
                                               std::function<void()> iOkPressed, std::function<void()> iNgPressed) {
    const auto modalSystem = ResolveModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("APIConnector: no modal system to ask \"" + iTitle + "\" with");
        return;
    }
    // The two actions travel in the dialog's parameters, so no subscription to its closing is made
    // here.
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorYesNo::Parameters>(
                          iTitle, iMessage, std::move(iOkPressed), std::move(iNgPressed)),
                      true);
}

void APIConnector::OpenMaintenanceModal(const std::string& iMessage) {
    const auto modalSystem = ResolveModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("APIConnector: no modal system to show the maintenance notice with");
        return;
    }
    modalSystem->Open(std::make_shared<Common::Modal::ModalMaintenance::Parameters>(iMessage), true);
    const Engine::Handle<APIConnector> self(this);
    // The queue is not cleared here: CheckError did that before the notice was opened.
    SubscribeClosed(modalSystem->GetModal<Common::Modal::ModalMaintenance>(), [self] {
        APIConnector* connector = self.Get();
        if (!connector) return;
        if (connector->modalCleaner) connector->modalCleaner->Clear();
        if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
            neighbours->LoadLevel(IAPIConnectorNeighbours::TitleScene);
        } else {
            WarnMissing("no scene transition to load the title scene with");
        }
    });
}

void APIConnector::SubscribeClosed(Engine::Handle<Common::Modal::ModalBase> dialog, std::function<void()> onClosed) {
    // Subscriptions of dialogs that are gone (closed, or cleared without closing)
    // are dropped as new ones come.
    std::erase_if(m_DialogSubscriptions, [](const DialogSubscription& entry) { return entry.dialog == nullptr; });
    Common::Modal::ModalBase* modal = dialog.Get();
    // With no dialog to watch or nothing to run, no subscription is made.
    if (!modal || !onClosed) return;
    Rx::Disposable subscription = modal->OnClosed().Subscribe([action = std::move(onClosed)](const Rx::Unit&) {
        // The action may destroy what holds this subscription; it runs from a copy.
        const std::function<void()> run = action;
        run();
    });
    // The subscription is stored together with its dialog, so that the clean-up above can tell
    // when it is no longer needed.
    m_DialogSubscriptions.push_back({dialog, std::move(subscription)});
}

// -- recovery actions

std::function<void()> APIConnector::Guarded(Action action) {
    const Engine::Handle<APIConnector> self(this);
    return [self, action] {
        if (APIConnector* connector = self.Get()) (connector->*action)();
    };
}

// Keeps the request, where Resend drops it: after Resume the connector goes on waiting for the
// same answer.
void APIConnector::Resume() { m_IsPause = false; }

void APIConnector::Resend() {
    m_IsPause = false;
    m_OnErrorFlag = false;
    // With the request gone and the head still queued, the next Update sends the head again.
    DisposeRequest();
}

void APIConnector::ToHome() {
    // Clears the queue first, so waiting requesters are told before the scene they belong to is
    // left; the failure count starts again from zero.
    ClearConnectAll(true);
    if (modalCleaner) modalCleaner->Clear();
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
        neighbours->LoadLevel(IAPIConnectorNeighbours::HomeScene);
    } else {
        WarnMissing("no scene transition to load the home scene with");
    }
}

void APIConnector::ToTitle() {
    ClearConnectAll(true);
    if (modalCleaner) modalCleaner->Clear();
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
        neighbours->ToTitle();
    } else {
        WarnMissing("no scene transition to return to the title scene with");
    }
}

void APIConnector::NewUser() {
    // Old requests are dropped before the new user is created, so none of them stays queued to go
    // out under the new identity.
    ClearConnectAll(true);
    StartCoroutine(CreateNewUser());
}

void APIConnector::Quit() {
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) {
        neighbours->Quit();
    } else {
        Engine::Log::Error("APIConnector: the application should quit, but nothing is installed to end it");
    }
}

// -- helpers

bool APIConnector::TellFailed(const IConnectOne& record, int code, const std::string& message) {
    const FailedFunction& failed = record.Failed();
    if (!failed) return false;
    try {
        return failed(code, message);
    } catch (const std::exception& error) {
        Engine::Log::Error("APIConnector: the failure function of " + record.Url() + " failed");
        Engine::Log::Exception(error);
        return false;
    }
}

// A dropped record has no dialog to hold back, so the verdict is thrown away.
void APIConnector::TellDropped(const IConnectOne& record, int code, const std::string& message) {
    (void)TellFailed(record, code, message);
}

void APIConnector::ShowLoading() {
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) neighbours->ShowLoading(false);
}

void APIConnector::HideLoading() {
    if (IAPIConnectorNeighbours* neighbours = Neighbours()) neighbours->HideLoading();
}

// Without neighbours the answer is false; Update may then call ShowLoading, which does nothing in
// that case.
bool APIConnector::IsLoadingShowing() {
    IAPIConnectorNeighbours* neighbours = Neighbours();
    return neighbours != nullptr && neighbours->IsLoadingShowing();
}

} // namespace Quarn::Api
