#pragma once
// The unit growth requests: rank, level, skill level and rarity raises, the unit
// exchange and the strengthening batch. Unit strengthening commits its batch of
// level, skill and equipment changes with SimpleLevelUp and its rank and rarity
// raises with RankUp and RarityUp; the exchange screen uses Exchange.
//
// Every answer is the bare envelope; the changed units arrive in the user-data
// delta, applied before the success action runs. Every action may be empty. A
// failure calls the failure action and goes on to the connector's dialogs: no
// code is claimed. Stateless; registered by interface, so the debug mocks can
// take its place. Main thread only.

#include "src/Api/Client/Unit/UnitPost.h"

#include <cstdint>
#include <functional>

namespace Quarn::Api::Connector {

class IUnitApiConnector {
public:
    using Action = std::function<void()>;
    using ExchangeAction = std::function<void(std::int32_t unitId)>;

    virtual ~IUnitApiConnector() = default;

    // POST "Unit/RankUp"; after the success action the rank-up report.
    virtual void RankUp(const Post::IUnitRankUpPost& post, Action successAction, Action failedAction) = 0;
    // POST "Unit/LevelUp".
    virtual void LevelUp(const Post::IUnitLevelUpPost& post, Action successAction, Action failedAction) = 0;
    // POST "Unit/SkillLevelUp".
    virtual void SkillLevelUp(const Post::IUnitSkillLevelUpPost& post, Action successAction, Action failedAction) = 0;
    // POST "Unit/RarityUp"; after the success action the rarity-up report with the
    // unit's new rarity, read from the updated unit table.
    virtual void RarityUp(const Post::IUnitRarityUpPost& post, Action successAction, Action failedAction) = 0;
    // POST "Unit/Exchange"; the success action gets the body's unit id, then the
    // new unit, its rarity and its rank are reported, read from the unit table.
    virtual void Exchange(const Post::IUnitExchangePost& post, ExchangeAction successAction, Action failedAction) = 0;
    // POST "Unit/SimpleLevelUp".
    virtual void SimpleLevelUp(const Post::ISimpleLevelUpPost& post, Action successAction, Action failedAction) = 0;
};

class UnitApiConnector final : public IUnitApiConnector {
public:
    void RankUp(const Post::IUnitRankUpPost& post, Action successAction, Action failedAction) override;
    void LevelUp(const Post::IUnitLevelUpPost& post, Action successAction, Action failedAction) override;
    void SkillLevelUp(const Post::IUnitSkillLevelUpPost& post, Action successAction, Action failedAction) override;
    void RarityUp(const Post::IUnitRarityUpPost& post, Action successAction, Action failedAction) override;
    void Exchange(const Post::IUnitExchangePost& post, ExchangeAction successAction, Action failedAction) override;
    void SimpleLevelUp(const Post::ISimpleLevelUpPost& post, Action successAction, Action failedAction) override;
};

} // namespace Quarn::Api::Connector
