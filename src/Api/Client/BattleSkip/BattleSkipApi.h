#pragma once
// The battle skip client: clears an already cleared stage several times at once.
// The server takes the cost and answers with the rewards of all the clears; the
// user-data delta has been applied before the answer arrives here.
//
// On success the skip is reported to analytics as that many clears, and then the
// answer goes to `success` (nullptr when it is of another class; nothing when
// `success` is empty). The client takes no failure callback: every failure is
// the connector's to show. Stateless. Main thread only.

#include "src/Api/Client/BattleSkip/BattleSkipApiResponse.h"
#include "src/Api/Client/BattleSkip/BattleSkipPost.h"

#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

class IBattleSkipApi {
public:
    using SuccessAction = std::function<void(std::shared_ptr<const Response::BattleSkipApiResponse>)>;

    virtual ~IBattleSkipApi() = default;

    // "Stage/BattleSkip".
    virtual void BattleSkip(const Post::IBattleSkipPost& post, SuccessAction success) = 0;
    // "Stage/Event/BattleSkip".
    virtual void EventBattleSkip(const Post::IEventBattleSkipPost& post, SuccessAction success) = 0;
    // "Stage/Event/Boss/BattleSkip".
    virtual void EventBossBattleSkip(const Post::IEventBossBattleSkipPost& post, SuccessAction success) = 0;
    // "Stage/Special/BattleSkip".
    virtual void SpecialBattleSkip(const Post::ISpecialBattleSkipPost& post, SuccessAction success) = 0;
};

class BattleSkipApi final : public IBattleSkipApi {
public:
    void BattleSkip(const Post::IBattleSkipPost& post, SuccessAction success) override;
    void EventBattleSkip(const Post::IEventBattleSkipPost& post, SuccessAction success) override;
    void EventBossBattleSkip(const Post::IEventBossBattleSkipPost& post, SuccessAction success) override;
    void SpecialBattleSkip(const Post::ISpecialBattleSkipPost& post, SuccessAction success) override;
};

} // namespace Quarn::Api::Connector
