/*
 * Turns the judged end of a battle into a request body, posts it and opens the matching dialog
 * when the answer arrives. OpenResultModal picks the dialog and wraps it in a completion;
 * ConnectResult has MakePost build the body, picks the client call by quest kind and runs the
 * completion with the translated answer. OutcomePost builds the body for the same outcome without
 * sending it. Quest, event stage and deck are read from the BattleDataController singleton at each
 * call, so the hand-off must still describe this battle when these methods run.
 */
#include "src/Battle/Engine/Scene/BattleResultSubmission.h"

#include "src/Api/Client/BattleResult/BattleApi.h"
#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Battle/Engine/Bastion/IBastion.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"
#include "src/Battle/Presentation/Translator/IBattleResultTranslator.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Domain/QuestSelect/Model/IEventStageModel.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace AppBattle {

namespace {

using Quarn::Domain::QuestSelect::Data::QuestGroupType;
using QuestType = QuestGroupType::eQuestGroupType;
namespace Post = Quarn::Api::Post;

// Gate for MakePost, whose own switch ends in a default that builds the plain body. A kind let
// through here without a case in ConnectResult would get a body, match no client call and never
// run the completion. A new kind therefore needs a place in all three.
bool IsKnownKind(QuestType type) {
    switch (type) {
    case QuestType::Story:
    case QuestType::Event:
    case QuestType::EventBoss:
    case QuestType::Special:
    case QuestType::Survival:
        return true;
    default:
        return false;
    }
}

// The analytics' stage arguments of the hand-off's quest, in the order the
// sender takes them.
struct AnalyticsStage {
    std::int32_t questType;
    std::int32_t mode;
    std::int32_t chapter;
    std::int32_t stage;
    std::int32_t playerLevel;
};

std::optional<AnalyticsStage> HandOffStage() {
    const auto& handOff = BattleDataController::Instance();
    const auto& quest = handOff.QuestModel();
    if (!quest) return std::nullopt;
    const auto& eventStage = handOff.EventStageModel();
    const QuestType type = quest->QuestType();
    const bool isEvent = type == QuestType::Event || type == QuestType::EventBoss;
    AnalyticsStage stage{};
    stage.questType = static_cast<std::int32_t>(type);
    // An event quest with event 12 and event stage 7 gives stage 7, chapter 12 and the quest's own
    // mode. An event boss with the same ids gives chapter 12, mode 7 and the quest's own stage id.
    // Without an event stage each value falls back to the quest's.
    stage.stage = (type == QuestType::Event && eventStage) ? eventStage->StageId() : quest->StageId();
    stage.chapter = (isEvent && eventStage) ? eventStage->EventId() : quest->ChapterId();
    stage.mode = (type == QuestType::EventBoss && eventStage) ? eventStage->StageId()
                                                              : static_cast<std::int32_t>(quest->StageMode());
    const auto attribute = Quarn::Domain::User::UserAttribute::Instance();
    stage.playerLevel = attribute ? attribute->Level().Value() : 0;
    return stage;
}

} // namespace

BattleResultSubmission::BattleResultSubmission(Services services) : m_Services(std::move(services)) {
    // Only these three are used without a null test later. The Bastion getter, the stat sheets and
    // both watchers are tested at each use, so they may be left empty.
    if (!m_Services.judge) throw Engine::ArgumentNullException("judge");
    if (!m_Services.neighbours) throw Engine::ArgumentNullException("neighbours");
    if (!m_Services.translator) throw Engine::ArgumentNullException("translator");
}

void BattleResultSubmission::OpenResultModal() {
    const auto& handOff = BattleDataController::Instance();
    const auto& quest = handOff.QuestModel();
    // The completions below capture this pointer instead of the submission, which keeps the
    // neighbours alive until the answer has been handled.
    const std::shared_ptr<IBattleSceneNeighbours> neighbours = m_Services.neighbours;
    const bool hasQuest = quest != nullptr;
    const QuestType type = hasQuest ? quest->QuestType() : QuestType::None;

    if (m_Services.judge->IsWin()) {
        // One reading serves both the post and the dialog, but MakePost may raise the posted rank
        // alone: with 0 hit points the body carries 1 while the dialog still receives 0.
        const int bastionHp = WinBastionHp();
        Completion open;
        if (hasQuest && type == QuestType::EventBoss) {
            open = [neighbours, bastionHp](BattleResultPtr result) {
                neighbours->OpenEventBossBattleResult(std::move(result), bastionHp);
            };
        } else if (hasQuest && type == QuestType::Survival) {
            open = [neighbours, bastionHp](BattleResultPtr result) {
                neighbours->RequestSurvivalResult(std::move(result), bastionHp);
            };
        } else {
            // Also taken without a quest; ConnectResult then posts nothing and calls this at once
            // with a null result.
            open = [neighbours, bastionHp](BattleResultPtr result) {
                neighbours->OpenBattleResult(std::move(result), bastionHp);
            };
        }
        ConnectResult(bastionHp, std::move(open));
        return;
    }

    if (hasQuest && type == QuestType::EventBoss) {
        ConnectResult(
            0, [neighbours](BattleResultPtr result) { neighbours->OpenEventBossBattleResult(std::move(result), 0); });
    } else if (hasQuest && type == QuestType::Survival) {
        ConnectResult(
            0, [neighbours](BattleResultPtr result) { neighbours->RequestSurvivalResult(std::move(result), 0); });
    } else {
        neighbours->OpenBattleLose(quest, handOff.EventStageModel(), handOff.TeamDeck());
    }
    // Wins have returned above, so only losses get here. The analytics go out without waiting for
    // the answer to a result posted just before.
    SendAnalyticsBattleLose();
}

std::int32_t BattleResultSubmission::WinBastionHp() const {
    // The getter itself may be empty, and calling an empty std::function throws, so it is tested
    // before its result is.
    const BastionPtr bastion = m_Services.bastion ? m_Services.bastion() : nullptr;
    if (bastion) return bastion->NowHp();
    Engine::Log::Error("旗持ちデータが無い");
    return 1;
}

// Follows the same win and loss branches as OpenResultModal. A change to which losses are posted
// has to be made in both, or the body returned here will differ from the one sent.
std::optional<BattleResultSubmission::ResultPost> BattleResultSubmission::OutcomePost() const {
    if (m_Services.judge->IsWin()) return MakePost(WinBastionHp());
    const auto& quest = BattleDataController::Instance().QuestModel();
    const QuestType type = quest ? quest->QuestType() : QuestType::None;
    if (type == QuestType::EventBoss || type == QuestType::Survival) return MakePost(0);
    return std::nullopt;
}

// An empty watcher list gives true as well, since all_of holds for an empty range. A null watcher,
// a missing enemy or a missing stat sheet makes the answer false.
bool BattleResultSubmission::EveryBossDown() const {
    if (!m_Services.bossHpWatcher) return true;
    const auto watchers = m_Services.bossHpWatcher->Watchers();
    return std::all_of(
        watchers.begin(), watchers.end(), [this](const std::shared_ptr<IBossHpWatcher::IWatcher>& watcher) {
            const auto enemy = watcher ? watcher->Enemy() : nullptr;
            const auto sheet = enemy && m_Services.unitData ? m_Services.unitData->GetEnemy(enemy->Id()) : nullptr;
            if (!sheet) {
                Engine::Log::Warning("BattleResultSubmission: a watched boss has no stat sheet; it counts as standing");
                return false;
            }
            // With 5,000 maximum hit points, 5,000 or more damage leaves 0 or less and the boss is
            // down; 4,999 leaves 1 and it still stands.
            return sheet->MaxHp() - watcher->Damaged() < 1;
        });
}

std::optional<BattleResultSubmission::ResultPost> BattleResultSubmission::MakePost(std::int32_t clearRank) const {
    const auto& handOff = BattleDataController::Instance();
    const auto& quest = handOff.QuestModel();
    if (!quest) return std::nullopt;
    const QuestType type = quest->QuestType();
    if (!IsKnownKind(type)) {
        Engine::Log::Error("BattleResultSubmission: quest kind " + std::to_string(static_cast<std::int32_t>(type)) +
                           " has no battle result; nothing is posted");
        return std::nullopt;
    }
    const auto& eventStage = handOff.EventStageModel();
    const auto& deck = handOff.TeamDeck();
    const auto supporter = deck ? deck->Supporter() : nullptr;
    const std::string supporterFriendId = supporter ? supporter->SupporterFriendId() : std::string();
    const std::int32_t supporterSlot = supporter ? supporter->SupporterSlotNo() : 0;
    // A win passed in as 0 becomes 1, while 350 stays 350. A loss keeps its rank here and can be
    // raised only by the boss check below.
    if (m_Services.judge->IsWin()) clearRank = std::max(1, clearRank);

    std::vector<std::int32_t> bossValues;
    if (type == QuestType::EventBoss || type == QuestType::Survival) {
        if (m_Services.bossHpWatcher) {
            for (const auto& watcher : m_Services.bossHpWatcher->Watchers()) {
                // A null watcher still adds a 0, so the later values keep their positions in the
                // watcher order.
                bossValues.push_back(watcher ? watcher->Damaged() : 0);
            }
        }
        if (EveryBossDown()) clearRank = std::max(1, clearRank);
    }

    switch (type) {
    case QuestType::EventBoss: {
        const std::int32_t eventId = eventStage ? eventStage->EventId() : quest->EventId();
        const std::int32_t stageId = eventStage ? eventStage->StageId() : quest->StageId();
        return ResultPost{type, std::make_shared<Post::EventBossBattleResultPost>(clearRank, eventId, stageId,
                                                                                  std::move(bossValues))};
    }
    case QuestType::Survival: {
        std::vector<std::int32_t> lostUnits;
        bool supporterLost = false;
        if (m_Services.unitDeadWatcher) {
            lostUnits = m_Services.unitDeadWatcher->DeadUnitList();
            supporterLost = m_Services.unitDeadWatcher->IsDeadSupporter();
        }
        // A loss replaces the watcher's findings instead of adding to them, so a unit that fell
        // during the battle is not listed twice.
        if (m_Services.judge->IsLose()) {
            lostUnits.clear();
            supporterLost = false;
            if (deck) {
                for (const auto& cell : deck->TeamCellModels()) {
                    // Empty cells and ids below 1 name no unit and are left out. The supporter is
                    // reported through the flag and not in the list; a cell whose unit data is
                    // missing counts as an ordinary unit.
                    if (!cell || cell->UnitId() < 1) continue;
                    const auto unit = cell->UnitData();
                    if (unit && unit->IsSupporter()) {
                        supporterLost = true;
                    } else {
                        lostUnits.push_back(cell->UnitId());
                    }
                }
            }
        }
        return ResultPost{type, std::make_shared<Post::SurvivalBattleResultPost>(
                                    clearRank, std::move(bossValues), std::move(lostUnits), supporterFriendId,
                                    supporterSlot, supporterLost ? 1 : 0)};
    }
    default:
        return ResultPost{type, std::make_shared<Post::BattleResultPost>(clearRank, supporterFriendId, supporterSlot)};
    }
}

// The completion runs inside this call when there is no body, and otherwise only once an answer
// arrives. Callers must cope with both timings and with a null result.
void BattleResultSubmission::ConnectResult(std::int32_t clearRank, Completion completion) {
    const auto made = MakePost(clearRank);
    if (!made) {
        if (completion) completion(nullptr);
        return;
    }
    const auto& handOff = BattleDataController::Instance();
    // Copies, not references, because the handler outlives this call: the answer is translated
    // with the quest, stage and deck of this battle even if the hand-off has changed by then.
    const auto quest = handOff.QuestModel();
    const auto eventStage = handOff.EventStageModel();
    const auto deck = handOff.TeamDeck();

    // Held weakly on purpose: a shared pointer in the handler would keep the flag alive, and the
    // expiry test would never stop a late answer.
    const std::weak_ptr<bool> alive = m_Alive;
    Quarn::Api::Connector::BattleApi::SuccessAction onAnswer =
        [alive, translator = m_Services.translator, quest, eventStage, deck,
         completion = std::move(completion)](std::shared_ptr<const Quarn::Api::Response::BattleApiResponse> answer) {
            if (alive.expired()) return;
            using Data = Quarn::Domain::Battle::Translator::IBattleResultTranslator::ResponseData;
            std::shared_ptr<const Data> data;
            if (answer && answer->Result) {
                data = std::make_shared<const Data>(*answer->Result);
            } else {
                // The server granted what its delta says; the dialog shows no rewards.
                Engine::Log::Error("BattleResultSubmission: the battle result answer holds no result");
                // An empty object instead of null gives the translator data to work on, and the
                // completion still runs, so the player is not left without a dialog.
                data = std::make_shared<const Data>();
            }
            BattleResultPtr result = translator->Translate(data, quest, eventStage, deck);
            if (completion) completion(std::move(result));
        };

    Quarn::Api::Connector::BattleApi api(quest);
    const auto& body = *made->body;
    switch (made->kind) {
    case QuestType::Story:
        api.ConnectBattleResult(body, std::move(onAnswer));
        break;
    case QuestType::Event:
        api.ConnectEventBattleResult(body, std::move(onAnswer));
        break;
    case QuestType::Special:
        api.ConnectSpecialBattleResult(body, std::move(onAnswer));
        break;
    case QuestType::EventBoss:
        // The unchecked casts here and in the survival case rely on MakePost pairing each kind
        // with its own body type. Changing the type built there means changing the cast here.
        api.ConnectEventBossBattleResult(static_cast<const Post::EventBossBattleResultPost&>(body),
                                         std::move(onAnswer));
        break;
    case QuestType::Survival:
        api.ConnectSurvivalBattleResult(static_cast<const Post::SurvivalBattleResultPost&>(body), std::move(onAnswer));
        break;
    default:
        break;
    }
}

void BattleResultSubmission::SendAnalyticsBattleLose() {
    if (const auto stage = HandOffStage()) {
        AnalyticsLogsSender::LoseStage(stage->questType, stage->mode, stage->chapter, stage->stage, stage->playerLevel);
    }
}

void BattleResultSubmission::SendAnalyticsBattleRetire() {
    if (const auto stage = HandOffStage()) {
        AnalyticsLogsSender::RetireStage(stage->questType, stage->mode, stage->chapter, stage->stage,
                                         stage->playerLevel);
    }
}

} // namespace AppBattle
