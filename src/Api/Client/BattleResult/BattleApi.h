#pragma once
// The battle result client: when a battle ends the battle scene reports its
// outcome, the server grants the rewards and answers with them.
//
// On success the answer goes to iSuccess (nullptr when it is of another class);
// then, with the battle's quest, the clear is reported to analytics when the
// body's clear rank is above 0, and the first clear when the answer says so.
// For analytics the chapter of an event or event-boss quest is its event id, and
// an event boss's mode is its boss stage id.
//
// On failure iFailed runs, then FailedCallback decides: the battle codes are
// shown here (an error dialog with the message received; closing it returns to
// the home scene, except after 107007, which leaves the player where they are)
// and claimed; every other failure is left to the connector.
//
// The client keeps no state beyond the battle's quest; the battle scene makes
// one per result. Main thread only.

#include "src/Api/Client/BattleResult/BattleApiResponse.h"
#include "src/Api/Client/BattleResult/BattleResultPost.h"
#include "src/Api/Client/Common/IQuestTypeModel.h"
#include "src/Api/Url/UrlDefine.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class BattleApi {
public:
    using SuccessAction = std::function<void(std::shared_ptr<const Response::BattleApiResponse>)>;
    using FailedAction = std::function<void()>;
    using QuestTypeModel = Domain::QuestSelect::Model::IQuestTypeModel;

    // The quest of the battle (the battle hand-off's quest model), read for the
    // analytics reports; with none, nothing is reported (a warning is logged).
    explicit BattleApi(std::shared_ptr<const QuestTypeModel> questModel);

    // "Stage/BattleResult".
    void ConnectBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                             FailedAction iFailed = {});
    // "Stage/Event/BattleResult".
    void ConnectEventBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                                  FailedAction iFailed = {});
    // "Stage/Event/Boss/BattleResult".
    void ConnectEventBossBattleResult(const Post::IEventBossBattleResultPost& iPostParam, SuccessAction iSuccess,
                                      FailedAction iFailed = {});
    // "Stage/Special/BattleResult".
    void ConnectSpecialBattleResult(const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                                    FailedAction iFailed = {});
    // "Stage/Survival/BattleResult".
    void ConnectSurvivalBattleResult(const Post::ISurvivalBattleResultPost& iPostParam, SuccessAction iSuccess,
                                     FailedAction iFailed = {});
    // Posts the body to the entry's address, read with the entry's parser.
    void ConnectResult(const UrlDefine::UrlDataOne& entry, const Post::IBattleResultPost& iPostParam,
                       SuccessAction iSuccess, FailedAction iFailed);

    // The battle codes' handling; true when the code is one of them (and shown).
    static bool FailedCallback(int iCode, const std::string& iErrorMsg);

private:
    void Connect(UrlDefine::Kind kind, const Post::IBattleResultPost& iPostParam, SuccessAction iSuccess,
                 FailedAction iFailed);

    std::shared_ptr<const QuestTypeModel> m_QuestModel;
};

} // namespace Quarn::Api::Connector
