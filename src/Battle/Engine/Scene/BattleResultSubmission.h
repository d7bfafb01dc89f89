#pragma once
// The last step of a battle: the outcome goes to the server where one is due
// and the right end dialog opens.
//
// OpenResultModal, after a win: the clear rank is the Bastion's hit points
// (1 when there is no Bastion, with an error logged), posted for the quest's
// kind; the answer opens the event boss result dialog, goes to the survival
// result presenter, or (any other kind, or no quest) opens the result dialog.
// After a loss: an event boss or survival battle still posts (clear rank 0)
// and then opens its dialog with Bastion HP 0; a story, event or special battle
// (or one without a quest) posts nothing and opens the lose dialog at once.
// Every loss then sends the lose analytics.
//
// ConnectResult posts the body of the quest's kind through the battle result
// client and hands the translated answer to the completion. A win is posted
// with a clear rank of at least 1; an event boss or survival battle posts at
// least 1 too when every watched boss is down (which holds when none is
// watched). A survival loss loses every deck unit but the supporter to the run,
// and the supporter with them. Without a quest, or with a quest kind outside
// story to survival (logged as an error naming it), nothing is posted and the
// completion runs at once without a result. A failed request opens nothing
// here: the client and the request connector handle it.
//
// Main thread only. An answer arriving after the submission is gone (the
// battle scene left) opens nothing.

#include "src/Api/Client/BattleResult/BattleResultPost.h"
#include "src/Api/Client/Common/QuestGroupType.h"
#include "src/Battle/Engine/Event/EventPayloads.h"
#include "src/Battle/Engine/Scene/IBattleSceneNeighbours.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Quarn::Domain::Battle::Translator {
class IBattleResultTranslator;
} // namespace Quarn::Domain::Battle::Translator

namespace AppBattle {

class IBattleJudge;
class IBossHpWatcher;
class IUnitDataProvider;
class IUnitDeadWatcher;

class BattleResultSubmission {
public:
    using BattleResultPtr = IBattleSceneNeighbours::BattleResultPtr;
    using Completion = std::function<void(BattleResultPtr)>;

    // What the submission reads. The judge, neighbours and translator must be
    // set; the watchers may be missing (no boss watched, nobody fell), and so
    // may the Bastion. The hand-off is BattleDataController's.
    struct Services {
        std::shared_ptr<IBattleJudge> judge;
        std::shared_ptr<IBattleSceneNeighbours> neighbours;
        std::shared_ptr<Quarn::Domain::Battle::Translator::IBattleResultTranslator> translator;
        // The battle's stat sheets: a boss's base maximum hit points.
        std::shared_ptr<IUnitDataProvider> unitData;
        std::shared_ptr<IBossHpWatcher> bossHpWatcher;
        std::shared_ptr<IUnitDeadWatcher> unitDeadWatcher;
        // The Bastion of the battle, or null.
        std::function<BastionPtr()> bastion;
    };

    // Engine::ArgumentNullException when the judge, neighbours or translator
    // is missing.
    explicit BattleResultSubmission(Services services);

    void OpenResultModal();
    void ConnectResult(std::int32_t clearRank, Completion completion);

    // A result body as ConnectResult sends it: the quest's kind (story to
    // survival), which names the result address, and the body itself (a
    // BattleResultPost, an EventBossBattleResultPost or a
    // SurvivalBattleResultPost by kind).
    struct ResultPost {
        Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType kind;
        std::shared_ptr<const Quarn::Api::Post::IBattleResultPost> body;
    };
    // The body ConnectResult posts for this clear rank; none without a quest or
    // for a quest kind outside story to survival (logged as ConnectResult does).
    std::optional<ResultPost> MakePost(std::int32_t clearRank) const;
    // The body OpenResultModal posts for the judged outcome; none for an
    // outcome that posts nothing (a lost story, event or special battle).
    std::optional<ResultPost> OutcomePost() const;

    // "LoseStage" and "RetireStage" with the hand-off's quest as analytics
    // name it: its kind, mode (an event boss's stage id), chapter (an event's
    // id for event and event boss quests), stage (an event stage's id) and the
    // player's level. Nothing without a quest.
    static void SendAnalyticsBattleLose();
    static void SendAnalyticsBattleRetire();

private:
    bool EveryBossDown() const;
    // A win's clear rank: the Bastion's hit points, 1 without a Bastion (logged).
    std::int32_t WinBastionHp() const;

    Services m_Services;
    // Expires with the submission: a late answer opens nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace AppBattle
