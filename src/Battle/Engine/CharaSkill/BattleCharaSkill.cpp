#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"

#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Scene/BattleRunConditions.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Skill/Condition/Condition.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/SideSpawns.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/rx/FrameClock.h"
#include "engine/rx/FrameTimeline.h"
#include "engine/rx/detail/FramePumpSteps.h"
#include "engine/rx/Observable.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace AppBattle {

namespace {

using Quarn::Domain::Units::Affiliation;

bool Alive(const Engine::Handle<Units::UnitBase>& unit) { return unit && !unit->IsDead(); }

// The last charge step that ran through without firing, as the step its node's
// pump calls right after it may take it: the battle ran (a scene past its
// opening, not paused), its judge had not decided, its tutorial played no
// step, and it added `charged`, the frame's time at the playing game speed.
// With nothing run in between, and each of these a plain query, the next step
// of a runner with the same judge and tutorial finds them all the same.
struct RanThroughStep {
    // The pump's count the step called right after it reads (0: none).
    std::uint64_t followingStep = 0;
    // The step's runner's StepContext.
    std::uint64_t context = 0;
    float charged = 0.0f;
};
RanThroughStep s_lastRanThrough;

// A number (from 1) for the judge and tutorial a runner asks: the same for
// runners made one after another with the same two, as a battle's are, so that
// runners with the same number ask the same two. (Runners that ask the same
// two may have different numbers: a step of one after the other's then takes
// the whole way.)
std::uint64_t StepContext(const IBattleJudge* judge, const Quarn::Application::Tutorial::ITutorialSystem* tutorial) {
    static struct {
        const IBattleJudge* judge = nullptr;
        const Quarn::Application::Tutorial::ITutorialSystem* tutorial = nullptr;
        std::uint64_t number = 0;
    } last;
    if (last.number == 0 || last.judge != judge || last.tutorial != tutorial) {
        last = {judge, tutorial, last.number + 1};
    }
    return last.number;
}

} // namespace

// One deployment's charge on the frame timeline, called as an every-update
// stream's subscriber is: from the Pump after the frame it was made in, and
// until the first frame that finds its unit dead, which detaches it.
class BattleCharaSkill::ChargeNode final : public Rx::detail::FrameNode {
public:
    ChargeNode(BattleCharaSkill& runner, const Engine::Handle<Units::UnitBase>& unit, const Rx::FrameTimeline& timeline)
        : m_Runner(&runner), m_Unit(unit), m_Timeline(&timeline), m_MadeInFrame(timeline.CurrentFrame()) {}

    void OnFrame() override {
        // The unit and whether the runner's object lives, as the handles name
        // them: looked up again only once the hierarchy generation has moved
        // on, as no object or component is deleted while it stands. Nothing is
        // looked up, and so no generation kept, within the frame the node was
        // made in: a frame count only grows, so once a look-up has been made
        // the frame is past.
        if (const std::uint64_t generation = Engine::Detail::HierarchyGeneration(); generation != m_SeenGeneration) {
            if (m_Timeline->FrameCount() <= m_MadeInFrame) return;
            m_SeenUnit = m_Unit.Get();
            m_SeenObserver = static_cast<bool>(m_Runner->UpdateObserver);
            m_SeenGeneration = generation;
        }
        const Units::UnitBase* unit = m_SeenUnit;
        if (unit == nullptr || unit->IsDead()) {
            Detach();
            return;
        }
        if (m_SeenObserver) m_Runner->StepCharge(Rx::detail::FramePumpSteps());
    }

private:
    void ReleaseTarget() noexcept override { m_Unit = {}; }

    BattleCharaSkill* m_Runner;
    Engine::Handle<Units::UnitBase> m_Unit;
    // Read only from the timeline's own Pump, so it is alive whenever it is read.
    const Rx::FrameTimeline* m_Timeline;
    long m_MadeInFrame;
    // What m_Unit and the runner's UpdateObserver named under m_SeenGeneration
    // (0: not looked up yet; the generation starts at 1).
    std::uint64_t m_SeenGeneration = 0;
    const Units::UnitBase* m_SeenUnit = nullptr;
    bool m_SeenObserver = false;
};

BattleCharaSkill::BattleCharaSkill(std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill> skill)
    : m_Skill(std::move(skill)) {
    chargeTime = m_Skill->CoolTime().Seconds;
    timer = m_Skill->IsFirstCoolTime() ? 0.0f : chargeTime;

    judge = FindBattleService<IBattleJudge>();
    if (judge) {
        m_Subscriptions.Add(judge->OnContinue().Subscribe([this](const Rx::Unit&) { Continue(); }));
    }
    tutorialSystem = BattleRunConditions::FindTutorialSystem();
    m_StepContext = StepContext(judge.get(), tutorialSystem.get());

    UpdateObserver = Engine::GameObject::Create("BattleCharaSkill");

    // The spawns are watched from the first frame the unit manager is set up on.
    if (const auto* manager = Units::UnitManager::Instance(); manager != nullptr && manager->IsInitialized()) {
        WatchSpawns(*manager);
    } else {
        auto watched = std::make_shared<bool>(false);
        m_Subscriptions.Add(Rx::Observable<>::EveryUpdate()
                                .TakeWhile([watched](const long&) { return !*watched; })
                                .Subscribe([this, watched](const long&) {
                                    const auto* current = Units::UnitManager::Instance();
                                    if (current == nullptr || !current->IsInitialized()) return;
                                    *watched = true;
                                    WatchSpawns(*current);
                                }));
    }

    if (const auto observer = FindBattleService<IEventObserver>()) {
        std::weak_ptr<IEventObserver> weakBus = observer;
        m_Subscriptions.Add(
            m_Skill->OnExecute().Subscribe([weakBus](const Quarn::Domain::Battle::Skill::ExecuteResultPtr& result) {
                if (const auto live = weakBus.lock()) live->ExecuteSkillSubject().OnNext(result);
            }));
    }
}

BattleCharaSkill::~BattleCharaSkill() {
    m_Subscriptions.Dispose();
    for (Charge& charge : m_Charges) charge.subscription.Dispose();
    if (UpdateObserver) Engine::Object::Destroy(UpdateObserver);
}

void BattleCharaSkill::WatchSpawns(const Units::UnitManager& manager) {
    const auto owner = m_Skill->Owner();
    if (!owner) return;
    const std::int32_t unitId = owner->UnitId();
    const Affiliation side = owner->IsAlly() ? Affiliation::Ally : Affiliation::Enemy;
    m_Subscriptions.Add(
        Units::SideSpawns(manager, side).Subscribe([this, unitId](const Engine::Handle<Units::UnitBase>& unit) {
            if (!unit || !unit->unitData() || unit->unitData()->UnitId() != unitId) return;
            if (m_Skill->IsPassive()) {
                const auto condition = m_Skill->Condition();
                if (condition && condition->Ready()) ExecuteSkill();
            } else {
                RunUpdate(unit);
            }
        }));
    if (m_Skill->IsPassive()) {
        m_Subscriptions.Add(manager.OnSpawned().Subscribe([this](const Engine::Handle<Units::UnitBase>& unit) {
            const auto owner = m_Skill->Owner();
            if (owner && IsSortiedUnit(*owner)) m_Skill->Execute(unit);
        }));
    }
}

bool BattleCharaSkill::CanExecuteForSkill() const {
    // The charge first: the ready condition is a pure query that may scan every
    // unit sheet, and while charging it is not needed.
    if (!(chargeTime <= timer)) return false;
    const auto condition = m_Skill->Condition();
    return condition && condition->Ready();
}

void BattleCharaSkill::ExecuteSkill() {
    m_Skill->Execute();
    timer = 0.0f;
}

bool BattleCharaSkill::IsSortiedUnit(const IBattleUnitData& sheet) {
    const auto* manager = Units::UnitManager::Instance();
    if (manager == nullptr) return false;
    const auto& units = sheet.IsAlly() ? manager->Allies() : manager->Enemies();
    return std::any_of(units.begin(), units.end(), [&sheet](const Engine::Handle<Units::UnitBase>& unit) {
        return unit && unit->unitData().get() == &sheet;
    });
}

void BattleCharaSkill::RunUpdate(const Engine::Handle<Units::UnitBase>& unit) {
    std::erase_if(m_Charges, [](Charge& charge) {
        if (Alive(charge.unit)) return false;
        charge.subscription.Dispose();
        return true;
    });
    // Ends with the unit's death; a later deployment adds its own. One node on
    // the timeline does what a subscription to EveryUpdate taken while the
    // unit lives would, without the stream's layers.
    Rx::FrameTimeline& timeline = Rx::FrameClock::Require("A frame source (Timer, Interval, TimerFrame, EveryUpdate)");
    m_Charges.push_back({unit, timeline.Subscribe(new ChargeNode(*this, unit, timeline))});
}

void BattleCharaSkill::StepCharge(std::uint64_t pumpStep) {
    // The common step in place: right after a step that ran through, of a
    // runner asking the same judge and tutorial, with the charge not yet full,
    // nothing is asked (the ready condition waits for a full charge).
    if (FollowsRanThroughStep(pumpStep) && !(chargeTime <= timer)) {
        ChargeAsRanThroughStep(pumpStep);
        return;
    }
    StepChargeWhole(pumpStep);
}

bool BattleCharaSkill::FollowsRanThroughStep(std::uint64_t pumpStep) const {
    const RanThroughStep& last = s_lastRanThrough;
    return pumpStep == last.followingStep && m_StepContext == last.context;
}

void BattleCharaSkill::ChargeAsRanThroughStep(std::uint64_t pumpStep) {
    RanThroughStep& last = s_lastRanThrough;
    timer += last.charged;
    last.followingStep = pumpStep + 1;
}

void BattleCharaSkill::StepChargeWhole(std::uint64_t pumpStep) {
    RanThroughStep& last = s_lastRanThrough;
    if (FollowsRanThroughStep(pumpStep)) {
        // Called right after a step that ran through, of a runner asking the
        // same judge and tutorial: the battle runs, and the speed is as that
        // step read it. The charge is full (StepCharge took the others).
        if (!CanExecuteForSkill()) {
            ChargeAsRanThroughStep(pumpStep);
            return;
        }
        // What the firing may change was read before it.
        last.followingStep = 0;
        ExecuteSkill();
        float charged = 0.0f;
        static_cast<void>(ChargeAtPlayingSpeed(charged));
        return;
    }
    last.followingStep = 0;
    if (float charged = 0.0f; RunThroughChargeStep(charged)) {
        last = {pumpStep + 1, m_StepContext, charged};
    }
}

bool BattleCharaSkill::RunThroughChargeStep(float& charged) {
    const auto* scene = BattleSceneManager::Instance();
    if (scene == nullptr || scene->State() != BattleSceneManager::OpeningState::End || scene->BattlePause() ||
        (judge && judge->IsJudged())) {
        return false;
    }
    // The charge first, in place: while it fills, nothing else is asked.
    const bool fires = chargeTime <= timer && CanExecuteForSkill();
    if (fires) ExecuteSkill();
    return ChargeAtPlayingSpeed(charged) && !fires;
}

bool BattleCharaSkill::ChargeAtPlayingSpeed(float& charged) {
    if (tutorialSystem && tutorialSystem->IsPlaying()) return false;
    charged = Engine::Time::DeltaTime() * BattleDataController::Instance().PlayingGameSpeed();
    timer += charged;
    return true;
}

} // namespace AppBattle
