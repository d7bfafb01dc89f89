#pragma once
// The process-wide battle hand-off: what a battle needs across the scene change
// into the battle scene (the stage and its enemies, the quest, the deck, and the
// drop count and start cost the server decided), and the speed at which battle
// time runs, which every game-time consumer reads each frame.
//
// The quest flow fills it after a battle start has succeeded, in the order
// SetStage, SetTeam, SetBattleStartUseCost, SetItemDropCount, and only then loads
// the battle scene; the battle and its dialogs read it, also after the battle has
// ended. It holds shared references to the models it is given and is never
// cleared: each battle start overwrites what it sets. Created on first use and
// kept for the whole process. Main thread only.

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/core/Time.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quarn::Domain::Battle::Model {
class IBattleStage;
class IBattleStageEnemy;
} // namespace Quarn::Domain::Battle::Model
namespace Quarn::Domain::QuestSelect::Model {
class IQuestModel;
class IEventStageModel;
} // namespace Quarn::Domain::QuestSelect::Model
namespace Quarn::Domain::Team::Model {
class ITeamDeckModel;
} // namespace Quarn::Domain::Team::Model

class BattleDataController {
public:
    using StagePtr = std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStage>;
    using StageEnemyList = std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>>;
    using QuestModelPtr = std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel>;
    using EventStageModelPtr = std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel>;
    using TeamDeckPtr = std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel>;

    // The game speed while a slow motion plays.
    static constexpr float SLOW_GAME_SPEED = 0.1f;

    // The single instance, created on first use with game speed 1. Inline: the
    // game-time consumers ask for it every frame.
    static BattleDataController& Instance() {
        if (s_Current != nullptr) [[likely]] {
            return *s_Current;
        }
        return MakeInstance();
    }

    // SLOW_GAME_SPEED while slowMode is on, otherwise the chosen speed (1 normally,
    // 2 in fast mode). Battle time of a frame = real frame time × this.
    float GameSpeed() const { return slowMode ? SLOW_GAME_SPEED : gameSpeed; }

    // The speed animations play at now: 0 while a battle locator exists and its
    // BattleStart updater is not running (paused, a dialog or tutorial step, the
    // opening, the end animation), otherwise GameSpeed(). Outside the battle scene
    // it is GameSpeed(). Always inline: every skill charge step asks it.
    [[gnu::always_inline]] float PlayingGameSpeed() const {
        const std::int64_t frame = Engine::Time::FrameCount();
        // While the locator provider's list stands as it stood at the look-up,
        // the locator found is still listed, and so alive (the list holds its
        // locators), and its updater still registered (a listed locator's
        // registrations are never replaced, and it empties them only once it
        // has left the list): the updater is read without checking either.
        if (speedUpdaterRead_ != nullptr &&
            ServiceLocator::ServiceLocatorProvider::Generation() == speedLookupGeneration_) [[likely]] {
            speedLookupFrame_ = frame;
            return speedUpdaterRead_->IsActive() ? GameSpeed() : 0.0f;
        }
        return PlayingGameSpeedAfterChange(frame);
    }

    // Stores the chosen speed: 2 when fast mode is on, 1 otherwise.
    void SetGameSpeed(float iGameSpeed) { gameSpeed = iGameSpeed; }

    // Stores the enemy list, the stage, the quest model and the event stage model
    // (null for story, special and survival quests), in that order, then checks
    // the enemy list against the spawn rules. When a rule is broken it throws
    // Engine::Exception with one line per broken rule ("<code> : <message>",
    // joined with "\n"), the fields already stored. The stage must not be null.
    void SetStage(StagePtr iStage, StageEnemyList iStageEnemies, QuestModelPtr iQuestModel,
                  EventStageModelPtr iEventStageModel);
    void SetTeam(TeamDeckPtr iModel) { TeamDeck_ = std::move(iModel); }
    void SetItemDropCount(std::int32_t iItemDropCount) { ItemDropCount_ = iItemDropCount; }
    void SetBattleStartUseCost(std::int32_t iCost) { BattleStartUseCost_ = iCost; }

    const StagePtr& Stage() const { return Stage_; }
    const QuestModelPtr& QuestModel() const { return QuestModel_; }
    const EventStageModelPtr& EventStageModel() const { return EventStageModel_; }
    const TeamDeckPtr& TeamDeck() const { return TeamDeck_; }
    const StageEnemyList& StageEnemies() const { return StageEnemies_; }
    // Item drops the server decided for this battle.
    std::int32_t ItemDropCount() const { return ItemDropCount_; }
    // Stamina paid to start the battle.
    std::int32_t BattleStartUseCost() const { return BattleStartUseCost_; }

    // Set and cleared by the battle's slow motion only; kept after a battle ends.
    bool slowMode = false;

private:
    BattleDataController() = default;

    // The instance while it lives: set when it is made, cleared by the process
    // reset that destroys it, just before.
    static BattleDataController* s_Current;
    static BattleDataController& MakeInstance();

    // PlayingGameSpeed once the provider's list has changed since the look-up
    // (or before any): the remembered updater while it and its locator live
    // within the frame it was last read in, otherwise a look-up.
    [[gnu::noinline]] float PlayingGameSpeedAfterChange(std::int64_t frame) const;
    // PlayingGameSpeed with the locator and its updater looked up and
    // remembered for `frame`.
    float LookUpPlayingGameSpeed(std::int64_t frame) const;

    float gameSpeed = 1.0f;
    // The battle locator and its BattleStart updater as PlayingGameSpeed found
    // them, reused for the rest of that frame while both live, and in later
    // frames while the locator provider's list also stands as it was: the
    // speed is read once per skill charge step, and finding the locator means
    // walking the provider's list. Only a found locator is remembered, so one
    // made later in the frame is still seen; the updater's state is read each
    // time.
    mutable std::int64_t speedLookupFrame_ = -1;
    mutable std::uint64_t speedLookupGeneration_ = 0;
    mutable std::weak_ptr<const void> speedLocator_;
    mutable std::weak_ptr<const AppBattle::IUpdater> speedUpdater_;
    // What speedUpdater_ points at, read only while it has not expired.
    mutable const AppBattle::IUpdater* speedUpdaterRead_ = nullptr;
    StagePtr Stage_;
    QuestModelPtr QuestModel_;
    EventStageModelPtr EventStageModel_;
    TeamDeckPtr TeamDeck_;
    StageEnemyList StageEnemies_;
    std::int32_t ItemDropCount_ = 0;
    std::int32_t BattleStartUseCost_ = 0;
};
