#pragma once
// The battle-start requests: before any battle the client asks the server to
// start it; the server checks stamina or tickets, the stage and the deck, takes
// the cost and answers with the battle's item drops and the stamina it took.
//
// Each operation posts its body and hands the answer to successAction (nullptr
// when the answer is of another class); on each failure (an error code, a
// time-out, a transport failure) it calls failedAction and claims nothing, so
// the connector's own handling always follows. A request the connector drops
// unanswered (a duplicate, a cleared queue) calls failedAction too, unless a
// failure of it was already told. Either action may be empty. The client keeps no state and is
// made for each use; the actions live until the connector calls one of them.
//
// Main thread only.

#include "src/Api/Client/BattleStart/BattleStartApiResponse.h"
#include "src/Api/Client/BattleStart/BattleStartPost.h"

#include <functional>
#include <memory>

namespace Quarn::Api {

class IBattleStartApi {
public:
    using SuccessAction = std::function<void(std::shared_ptr<const Response::BattleStartApiResponse>)>;
    using FailedAction = std::function<void()>;

    virtual ~IBattleStartApi() = default;

    // "Stage/BattleStart".
    virtual void BattleStart(const Post::IBattleStartPost& post, SuccessAction successAction,
                             FailedAction failedAction) = 0;
    // "Stage/Special/BattleStart".
    virtual void SpecialBattleStart(const Post::ISpecialBattleStartPost& post, SuccessAction successAction,
                                    FailedAction failedAction) = 0;
    // "Stage/Event/BattleStart".
    virtual void EventBattleStart(const Post::IEventBattleStartPost& post, SuccessAction successAction,
                                  FailedAction failedAction) = 0;
    // "Stage/Event/Boss/BattleStart".
    virtual void EventBossBattleStart(const Post::IEventBossBattleStartPost& post, SuccessAction successAction,
                                      FailedAction failedAction) = 0;
    // "Stage/Survival/BattleStart".
    virtual void SurvivalBattleStart(const Post::ISurvivalBattleStartPost& post, SuccessAction successAction,
                                     FailedAction failedAction) = 0;
};

class BattleStartApi final : public IBattleStartApi {
public:
    void BattleStart(const Post::IBattleStartPost& post, SuccessAction successAction,
                     FailedAction failedAction) override;
    void SpecialBattleStart(const Post::ISpecialBattleStartPost& post, SuccessAction successAction,
                            FailedAction failedAction) override;
    void EventBattleStart(const Post::IEventBattleStartPost& post, SuccessAction successAction,
                          FailedAction failedAction) override;
    void EventBossBattleStart(const Post::IEventBossBattleStartPost& post, SuccessAction successAction,
                              FailedAction failedAction) override;
    void SurvivalBattleStart(const Post::ISurvivalBattleStartPost& post, SuccessAction successAction,
                             FailedAction failedAction) override;
};

} // namespace Quarn::Api
