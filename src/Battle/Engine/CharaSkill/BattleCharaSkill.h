#pragma once
// Runs one battle skill of one unit: decides when the skill fires. The runner
// charges the skill's cool time on every frame for each living deployment of
// its unit (units are matched by UnitId on the owner's side), in game time
// (the frame's time × the playing game speed), and fires the skill on the
// first frame on which the charge is full and its ready condition holds; the
// charge then restarts from 0. Nothing charges or fires without a battle scene
// manager, before its opening has ended, while paused or once the judge has
// decided; the charge also stands still (the firing does not) during a
// tutorial step. A skill whose first use waits starts empty, any other full.
// The charge outlives the unit: a redeployed unit finds it where it was. The
// judge's continue fills it.
//
// A passive skill fires at each deployment of its unit when ready, and while
// its unit is on the field for every unit that spawns, of either side.
//
// Every execution goes out on the battle event bus. Main thread only; lives as
// long as the battle scene.

#include "src/Battle/Engine/BattleSkill/ISkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/rx/CompositeDisposable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Application::Tutorial {
class ITutorialSystem;
} // namespace Quarn::Application::Tutorial

namespace AppBattle {

class IBattleJudge;
class IBattleUnitData;

namespace Units {
class UnitBase;
class UnitManager;
} // namespace Units

class BattleCharaSkill final {
public:
    explicit BattleCharaSkill(std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill> skill);
    ~BattleCharaSkill();
    BattleCharaSkill(const BattleCharaSkill&) = delete;
    BattleCharaSkill& operator=(const BattleCharaSkill&) = delete;

    const std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill>& Skill() const { return m_Skill; }

    // The skill's condition holds and the charge is full.
    bool CanExecuteForSkill() const;
    // Executes the skill and empties the charge.
    void ExecuteSkill();
    // Fills the charge.
    void Continue() { timer = chargeTime; }
    // Some living unit of the sheet's side holds this very sheet.
    static bool IsSortiedUnit(const IBattleUnitData& sheet);
    // Charges on every frame while `unit` lives. The charges of units that have
    // died since are let go first, so a long battle does not pile them up.
    void RunUpdate(const Engine::Handle<Units::UnitBase>& unit);

    // Seconds charged so far and of a full charge.
    float Timer() const { return timer; }
    float ChargeTime() const { return chargeTime; }
    // The deployments held for charging: the living ones, and those that died
    // since the last deployment.
    std::size_t HeldCharges() const { return m_Charges.size(); }

private:
    class ChargeNode;

    void WatchSpawns(const Units::UnitManager& manager);
    // One charge step, called by a node at the frame pump's count `pumpStep`.
    void StepCharge(std::uint64_t pumpStep);
    // The same, out of line, for any step but a charging one right after a
    // step that ran through.
    [[gnu::noinline]] void StepChargeWhole(std::uint64_t pumpStep);
    // Whether the step at `pumpStep` comes right after a step that ran through,
    // of a runner asking the same judge and tutorial (as its number says).
    bool FollowsRanThroughStep(std::uint64_t pumpStep) const;
    // Charges as that step did, and notes this one as having run through.
    void ChargeAsRanThroughStep(std::uint64_t pumpStep);
    // The whole step: true when it ran through without firing, with what it
    // added to the charge.
    bool RunThroughChargeStep(float& charged);
    // Adds the frame's time at the playing game speed unless a tutorial step
    // plays: true, with what it added, when it did.
    bool ChargeAtPlayingSpeed(float& charged);

    // The scene object whose frames drive the charge.
    Engine::Handle<Engine::GameObject> UpdateObserver;
    std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill> m_Skill;
    float chargeTime = 0.0f;
    float timer = 0.0f;
    std::shared_ptr<IBattleJudge> judge;
    std::shared_ptr<Quarn::Application::Tutorial::ITutorialSystem> tutorialSystem;
    // A number for the judge and tutorial above, shared with the runners made
    // one after another with the same two: runners with the same number ask
    // the same judge and tutorial.
    std::uint64_t m_StepContext = 0;
    Rx::CompositeDisposable m_Subscriptions;
    // One per deployment that RunUpdate charges for.
    struct Charge {
        Engine::Handle<Units::UnitBase> unit;
        Rx::Disposable subscription;
    };
    std::vector<Charge> m_Charges;
};

} // namespace AppBattle
