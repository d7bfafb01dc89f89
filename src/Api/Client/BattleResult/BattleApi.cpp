/*
 * Sends a battle's result to one of five endpoints and treats the answer the same way for all of
 * them. The public methods only pick the URL kind; Connect looks up the URL and pairs it with the
 * BattleApiResponse parser, and ConnectResult posts the form. On success the caller gets the
 * answer first, and the clear is then reported to analytics with the quest model given at
 * construction. On failure the caller is told first, and FailedCallback then decides whether the
 * code is shown as a battle error, with or without a return to the home scene.
 */
#include "src/Api/Client/BattleResult/BattleApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Domain::QuestSelect::Data::QuestGroupType;
using Response::BattleApiResponse;
using QuestType = QuestGroupType::eQuestGroupType;

// A missing locator and an unregistered modal system both come back as null, so FailedCallback has
// one case to handle and no exception.
std::shared_ptr<Common::Modal::IModalSystem> ModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

bool IsOneOf(int code, std::initializer_list<ErrorCode> codes) {
    for (const ErrorCode listed : codes) {
        if (static_cast<int>(listed) == code) return true;
    }
    return false;
}

// The battle's clear and first clear, as analytics take them.
void ReportClear(const BattleApi::QuestTypeModel* quest, std::int32_t clearRank,
                 const std::shared_ptr<const BattleApiResponse>& answer) {
    // The ids below all come from the quest, so without one neither event can be sent, even for a
    // first clear.
    if (!quest) {
        Engine::Log::Warning("BattleApi: no quest of the battle; its clear is not reported");
        return;
    }
    const QuestType q = quest->QuestType();
    const bool isEvent = q == QuestType::Event || q == QuestType::EventBoss;
    // Event kinds are reported under their event id, the others under their chapter id. An event
    // boss also puts its stage id where the others have the stage mode: event 7, stage 3 gives c =
    // 7, m = 3, s = 3, while chapter 2, stage 5 in mode 1 gives c = 2, m = 1, s = 5.
    const std::int32_t c = isEvent ? quest->EventId() : quest->ChapterId();
    const std::int32_t m = q == QuestType::EventBoss ? quest->StageId() : static_cast<std::int32_t>(quest->StageMode());
    const std::int32_t s = quest->StageId();
    const auto kind = static_cast<std::int32_t>(q);
    // The two events are independent: the clear depends on the rank that was posted, the first
    // clear on the flag in the answer. A rank of 0 or below sends no clear; a null answer or one
    // without a Result sends no first clear.
    if (clearRank > 0) AnalyticsLogsSender::ClearStage(kind, m, c, s, 1);
    if (answer && answer->Result && answer->Result->IsFirstClear) AnalyticsLogsSender::FirstClear(kind, m, c, s);
}

} // namespace

BattleApi::BattleApi(std::shared_ptr<const QuestTypeModel> questModel) : m_QuestModel(std::move(questModel)) {}

void BattleApi::ConnectBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                                    FailedAction iFailed) {
    Connect(UrlDefine::Kind::BattleResult, iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::ConnectEventBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                                         FailedAction iFailed) {
    Connect(UrlDefine::Kind::EventBattleResult, iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::ConnectEventBossBattleResult(const Post::IEventBossBattleResultPost& iPostParam, SuccessAction iSuccess,
                                             FailedAction iFailed) {
    Connect(UrlDefine::Kind::EventBossBattleResult, iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::ConnectSpecialBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                                           FailedAction iFailed) {
    Connect(UrlDefine::Kind::SpecialBattleResult, iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::ConnectSurvivalBattleResult(const Post::ISurvivalBattleResultPost& iPostParam, SuccessAction iSuccess,
                                            FailedAction iFailed) {
    Connect(UrlDefine::Kind::SurvivalBattleResult, iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::Connect(UrlDefine::Kind kind, const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                        FailedAction iFailed) {
    const std::optional<UrlDefine::UrlDataOne> entry = UrlDefine::GetData(kind);
    // A kind the table lacks ends here: no request is sent and neither callback runs.
    if (!entry) {
        Engine::Log::Error("BattleApi: the URL table has no endpoint " + std::string(UrlDefine::KindName(kind)));
        return;
    }
    // Only the URL is taken from the table entry. Parser and answer class are set to those of
    // BattleApiResponse, so that ConnectResult can treat the answers of the five endpoints alike.
    ConnectResult(UrlDefine::UrlDataOne(entry->GetUrl(), &BattleApiResponse::Parse, BattleApiResponse::AnswerClass),
                  iPostParam, std::move(iSuccess), std::move(iFailed));
}

void BattleApi::ConnectResult(const UrlDefine::UrlDataOne& entry, const Post::IBattleResultPost& iPostParam,
                              SuccessAction iSuccess, FailedAction iFailed) {
    // The closures hold their own copies of the quest pointer and the clear rank and do not
    // capture `this`, so they touch neither the client nor the post parameters when the answer
    // arrives.
    APIConnector::Instance()->WWW(
        entry.GetUrl(), iPostParam.GetPostData(), entry.GetParse(),
        [iSuccess = std::move(iSuccess), quest = m_QuestModel,
         clearRank = iPostParam.ClearRank()](const ResponsePointer& response) {
            const std::shared_ptr<const BattleApiResponse> answer =
                EndpointRequest::AnswerAs<BattleApiResponse>(response);
            // The caller comes before the report and may get null; ReportClear makes its own check
            // for that.
            if (iSuccess) iSuccess(answer);
            ReportClear(quest.get(), clearRank, answer);
        },
        EndpointRequest::OncePerFailure([iFailed = std::move(iFailed)](int code, const std::string& message) {
            if (iFailed) iFailed();
            // The return value is the claim: false leaves the failure to the connector's own
            // handling.
            return FailedCallback(code, message);
        }),
        true, ApiType::None);
}

bool BattleApi::FailedCallback(int iCode, const std::string& iErrorMsg) {
    const bool toHome = IsOneOf(iCode, {ErrorCode::BATTLE_IRREGAL_END, ErrorCode::BATTLE_CANT_START_STAMINA,
                                        ErrorCode::BATTLE_CANT_START_STAGE, ErrorCode::BATTLE_CANT_START_ITEM,
                                        ErrorCode::BATTLE_CANT_START_TEAM, ErrorCode::BATTLE_CANT_START,
                                        ErrorCode::BATTLE_CANT_START_CONDITION, ErrorCode::BATTLE_CANT_CONTINUE});
    // This code shows the same dialog but leaves the player in the current scene, while the codes
    // above go on to the home scene.
    const bool stay = iCode == static_cast<int>(ErrorCode::BATTLE_CANT_USE_SKIP_TICKET);
    if (!toHome && !stay) return false;

    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("BattleApi: no modal system to show the battle error " + std::to_string(iCode) + " with");
        // Still claimed without a dialog; the scene change is left out too, as it hangs on the
        // dialog's closing.
        return true;
    }
    modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(
                          GameStrings::GetString(GameStrings::Key::ConnectionErrorTitle), iErrorMsg),
                      true);
    if (!toHome) return true;
    // The home scene has to wait until the player closes the message, so the dialog just opened is
    // fetched by its type to subscribe to its closing.
    const Engine::Handle<Common::Modal::ModalErrorMessage> dialog =
        modalSystem->GetModal<Common::Modal::ModalErrorMessage>();
    if (!dialog) {
        Engine::Log::Error("BattleApi: the battle error dialog did not open");
        return true;
    }
    // The dialog owns the subscription: nothing of it outlives the dialog.
    dialog->OnClosed()
        .Subscribe([](const Rx::Unit&) {
            // Looked up when the dialog closes and not captured when it opens, so the neighbours
            // installed at that moment are the ones used.
            if (IAPIConnectorNeighbours* neighbours = APIConnector::Neighbours()) {
                neighbours->LoadLevel(IAPIConnectorNeighbours::HomeScene);
            } else {
                Engine::Log::Warning("BattleApi: no scene transition to return to the home scene with");
            }
        })
        .AddTo(*dialog);
    return true;
}

} // namespace Quarn::Api::Connector
