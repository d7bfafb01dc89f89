#include "src/Battle/Engine/Units/UnitInstanceProvider.h"

#include "src/Battle/Engine/DamageAnimation/IDamageAnimationPlayer.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/HandlerSequence.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/LanePhysics.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/Units/UnitShotData.h"
#include "src/Battle/Engine/View/Chara/IMotionChangeable.h"
#include "src/Battle/Engine/View/Chara/LongRangeUnit.h"
#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/RecyclingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace AppBattle::Units {

namespace {

using Quarn::Battle::DamageReceiveType;
using Quarn::Domain::Chara::AttackType;
using Quarn::View::Chara::AbstractUnit;

// What a unit's object holds for it: the wiring below takes up to 20, the
// lane's watchers of new units a few more.
constexpr std::size_t UnitDisposables = 32;
// The components of a unit's object: its model's, the unit component, the
// view with its body and collider, and at its death the end animation.
constexpr std::size_t UnitComponents = 12;

void SetColliderEnabled(const Engine::Handle<AbstractUnit>& view, bool enabled) {
    if (view) view->BoxCollider()->SetEnabled(enabled);
}

// What a unit's state, knock-back, heal and death handlers act on.
struct LeadTargets {
    Engine::Handle<AbstractUnit> view;
    Engine::Handle<UnitBase> unitBase;
    IUnitInstanceCreator::MotionPtr motion;
    std::shared_ptr<Quarn::Battle::IDamageAnimationPlayer> player;
    std::shared_ptr<IStatistics> stats;
    std::shared_ptr<IEventObserver> observer;
    std::shared_ptr<IBattleUnitData> battleUnitData;
    bool isEnemy = false;
};

// A damage result's popup over the view and its copy on the bus (made only
// for someone listening).
void ShowDamage(const LeadTargets& targets, const Quarn::Domain::Usecase::DamageResult& result) {
    // The view is found once for the popup.
    const AbstractUnit* shown = targets.player ? targets.view.Get() : nullptr;
    if (shown) {
        const auto type = result.IsCritical() ? DamageReceiveType::Critical
                          : targets.isEnemy   ? DamageReceiveType::Enemy
                                              : DamageReceiveType::Ally;
        targets.player->Play(shown->SelfRectTransform(), type, result.Damage());
    }
    if (targets.observer && targets.observer->DamagedUnitSubject().HasObservers())
        targets.observer->DamagedUnitSubject().OnNext(std::make_shared<const Quarn::Domain::Usecase::DamageResult>(result));
}

// The state's five handlers, in the order they hear it.
void ViewFollows(const LeadTargets& targets, UnitState state) {
    if (targets.view && state != UnitState::STATE_KNOCK_BACK) targets.view->ChangeUnitState(state);
}
void UnitFollows(const LeadTargets& targets, UnitState state) { targets.unitBase->ChangeUnitState(state); }
void MotionFollows(const LeadTargets& targets, UnitState state) {
    if (targets.motion) targets.motion->ChangeMotion(state);
}
void ColliderOffAtFlight(const LeadTargets& targets, UnitState state) {
    if (state == UnitState::STATE_KNOCK_BACK || state == UnitState::STATE_DEAD) SetColliderEnabled(targets.view, false);
}
void ColliderOnAtStiffen(const LeadTargets& targets, UnitState state) {
    if (state == UnitState::STATE_KNOCK_BACK_STIFFEN) SetColliderEnabled(targets.view, true);
}

template <void (*Handle)(const LeadTargets&, UnitState)>
struct StateHandler {
    const LeadTargets* targets;
    void operator()(UnitState state) const { Handle(*targets, state); }
};

// The targets and the state's handlers in one block, which the rules state
// keeps with its leads: each lead holds a plain pointer into it, which fits
// in the lead itself, where captures of their own would take a block each.
struct UnitLeads {
    explicit UnitLeads(LeadTargets all) : targets(std::move(all)) {}
    UnitLeads(const UnitLeads&) = delete;
    UnitLeads& operator=(const UnitLeads&) = delete;

    LeadTargets targets;
    HandlerSequence<UnitState, StateHandler<&ViewFollows>, StateHandler<&UnitFollows>, StateHandler<&MotionFollows>,
                    StateHandler<&ColliderOffAtFlight>, StateHandler<&ColliderOnAtStiffen>>
        state{{&targets}, {&targets}, {&targets}, {&targets}, {&targets}};
};

// A lead heard through a subscription of its own (the rules state refused the
// leads), holding the block it points into.
template <class T>
auto Holding(const std::shared_ptr<UnitLeads>& block, std::function<void(const T&)> lead) {
    return [block, lead = std::move(lead)](const T& value) { lead(value); };
}

} // namespace

UnitInstanceProvider::UnitInstanceProvider()
    : eventBus(FindBattleService<IEventBus>()), eventObserver(FindBattleService<IEventObserver>()),
      statistics(FindBattleService<IStatistics>()),
      damageAnimationPlayer(FindBattleService<Quarn::Battle::IDamageAnimationPlayer>()) {}

Engine::Handle<AbstractUnit> UnitInstanceProvider::SafeGetAbstractUnit(const Engine::Handle<UnitBase>& unitBase) {
    if (!unitBase || !unitBase->unitData()) return {};
    Engine::Handle<AbstractUnit> view;
    switch (unitBase->unitData()->AttackRangeType()) {
    case AttackType::Short: {
        auto melee = unitBase->GetComponent<Quarn::View::Chara::ShortRangeUnit>();
        if (!melee) melee = unitBase->gameObject()->AddComponent<Quarn::View::Chara::ShortRangeUnit>();
        view = melee;
        break;
    }
    case AttackType::Long: {
        auto ranged = unitBase->GetComponent<Quarn::View::Chara::LongRangeUnit>();
        if (!ranged) ranged = unitBase->gameObject()->AddComponent<Quarn::View::Chara::LongRangeUnit>();
        view = ranged;
        break;
    }
    default:
        Engine::Log::Error(UnknownAttackTypeError);
        return {};
    }
    view->Initialize(unitBase->unitData(), unitBase->Individual());
    return view;
}

Engine::Handle<UnitBase> UnitInstanceProvider::Create(const std::shared_ptr<IBattleUnitData>& battleUnitData,
                                                      std::int32_t damaged) {
    if (!battleUnitData) return {};
    // 1. The model, loaded at once: the creator is needed only for this call.
    UnitInstanceCreatorWithEffect creator(battleUnitData->SkeletonImageId(), battleUnitData->RareId(),
                                          battleUnitData->IsEnemy());
    Engine::Handle<Engine::GameObject> object;
    IUnitInstanceCreator::MotionPtr motion;
    creator.Load(object, motion);
    if (!object) {
        Engine::Log::Error(Engine::Format(LoadErrorFormat, battleUnitData->SkeletonImageId()));
        return {};
    }

    // 2.-5. The unit component, the rules state, the layer and the time scale.
    object->ReserveComponents(UnitComponents);
    auto unitBase = object->GetComponent<UnitBase>();
    if (!unitBase) unitBase = object->AddComponent<UnitBase>();
    unitBase->ReserveDisposables(UnitDisposables);
    object->SetName(battleUnitData->Name());
    // The rules state and the leads' block below are made from the blocks of
    // fallen units, once the lane has warmed up.
    const auto individual = std::allocate_shared<IndividualUnitData>(Engine::RecyclingAllocator<IndividualUnitData>(),
                                                                     battleUnitData, damaged);
    unitBase->SetData(battleUnitData, individual);
    // The rules state listens to its sheet and the bus until the object ends.
    unitBase->AddDisposable(Rx::Disposable([individual] { individual->Dispose(); }));
    object->SetLayer(battleUnitData->IsEnemy() ? LanePhysics::EnemyLayer : LanePhysics::AllyLayer);
    if (motion) motion->ChangeTimeScale(BattleDataController::Instance().PlayingGameSpeed());

    // 6.-7. The view; a ranged unit's fire point and attack stretch.
    const auto view = SafeGetAbstractUnit(unitBase);
    if (motion && battleUnitData->AttackRangeType() == AttackType::Long) {
        motion->SetFireTransform();
        motion->SetAttackCoolTime(battleUnitData->AttackCoolTime());
    }

    // 8. The wiring, in this order; all of it ends with the unit's object.
    auto& owner = *unitBase;
    const bool isEnemy = battleUnitData->IsEnemy();
    const auto observer = eventObserver;
    if (motion) {
        motion->OnShot()
            .Subscribe([observer, view, unitBase, individual](const Engine::Handle<Engine::Transform>& firePoint) {
                if (!observer || !view) return;
                DamageCalculator calculator(view->Attacker(), std::nullopt);
                // Made from the blocks of earlier shots let go, once the lane has warmed up.
                observer->UnitShotSubject().OnNext(std::allocate_shared<UnitShotData>(
                    Engine::RecyclingAllocator<UnitShotData>(), firePoint, unitBase, std::move(calculator),
                    individual->SkillStatus().KnockBackHorizontalRate()));
            })
            .AddTo(owner);
        motion->OnInitializedSize()
            .Subscribe([view](Engine::Vector2 size) {
                if (view) view->UpdateBoxColliderSize(size);
            })
            .AddTo(owner);
    }
    // The state's five handlers in one sequence, the knock-back, heal and death
    // handlers: each stream's first listener, heard through the rules state's
    // leads (subscriptions of their own only should it refuse them).
    const auto player = damageAnimationPlayer;
    const auto block = std::allocate_shared<UnitLeads>(
        Engine::RecyclingAllocator<UnitLeads>(),
        LeadTargets{view, unitBase, motion, player, statistics, observer, battleUnitData, isEnemy});
    const LeadTargets* const targets = &block->targets;
    IndividualUnitData::Leads leads{[sequence = &block->state](UnitState state) { (*sequence)(state); },
                                    [targets](const Quarn::Domain::Usecase::KnockBackPower& power) {
                                        if (targets->view) targets->view->ChangeStateToKnockBack(power);
                                    },
                                    [targets](std::int32_t amount) {
                                        if (targets->player && targets->view)
                                            targets->player->Play(targets->view->SelfRectTransform(),
                                                                  DamageReceiveType::Heal, amount);
                                    },
                                    [targets](const std::shared_ptr<IndividualUnitData>&) {
                                        const auto& sheet = targets->battleUnitData;
                                        if (targets->stats) {
                                            if (sheet->IsEnemy()) {
                                                targets->stats->AddDeadEnemy(sheet->UnitId());
                                            } else {
                                                targets->stats->AddDeadAllyGroupId(sheet->GroupId());
                                            }
                                        }
                                        if (targets->observer) targets->observer->DeadUnitSubject().OnNext(sheet);
                                    }};
    const bool led = individual->SetLeads(leads, block);
    if (led) {
        owner.AddDisposable(Rx::Disposable([individual] { individual->EndLeads(); }));
    } else {
        individual->OnChangeState().Subscribe(Holding<UnitState>(block, std::move(leads.state))).AddTo(owner);
        individual->OnKnockBacked()
            .Subscribe(Holding<Quarn::Domain::Usecase::KnockBackPower>(block, std::move(leads.knockBack)))
            .AddTo(owner);
    }
    // The popup comes behind the unit component's voices, as a lead of the
    // damage stream while the rules state keeps the targets.
    const auto popup = [targets](const Quarn::Domain::Usecase::DamageResult& result) { ShowDamage(*targets, result); };
    if (!led || !individual->AddDamageLead(popup)) {
        individual->OnDamage().Subscribe(Holding<Quarn::Domain::Usecase::DamageResult>(block, popup)).AddTo(owner);
    }
    if (!led) {
        individual->OnHeal().Subscribe(Holding<std::int32_t>(block, std::move(leads.heal))).AddTo(owner);
        individual->OnDead()
            .Subscribe(Holding<std::shared_ptr<IndividualUnitData>>(block, std::move(leads.dead)))
            .AddTo(owner);
    }
    if (view) {
        // The view's hits and pushes reach the rules state before anything
        // else, as the first subscriptions to its streams would; until the
        // unit's object ends.
        if (view->SetHitTaker(individual)) {
            owner.AddDisposable(Rx::Disposable([view] {
                if (view) view->EndHitTaker();
            }));
        } else {
            view->OnReceiveDamage()
                .Subscribe([individual](const DamageCalculator& calculator) { individual->Damage(calculator); })
                .AddTo(owner);
            view->OnReceiveKnockBackDamage()
                .Subscribe([individual](const KnockBackDamageCalculator& calculator) {
                    individual->KnockBackDamage(calculator);
                })
                .AddTo(owner);
        }
        // The rules state hears the view's pre-attacks first, as the first
        // subscription to their stream would; until the unit's object ends.
        if (const auto& attacker = view->Attacker(); attacker->SetPreAttackTaker(individual)) {
            owner.AddDisposable(Rx::Disposable([attacker] { attacker->EndPreAttackTaker(); }));
        } else {
            view->OnPreAttack().Subscribe([individual](Rx::Unit) { individual->PreAttack(); }).AddTo(owner);
        }
        view->OnKnockBackLanded()
            .Subscribe([individual](Rx::Unit) { individual->ChangeUnitState(UnitState::STATE_KNOCK_BACK_STIFFEN); })
            .AddTo(owner);
        view->OnKnockBackReturned()
            .Subscribe([individual](Rx::Unit) { individual->ChangeUnitState(UnitState::STATE_DASH); })
            .AddTo(owner);
    }
    if (eventBus) {
        if (motion) {
            eventBus->OnChangedPlayingGameSpeed()
                .Subscribe([motion](float speed) { motion->ChangeTimeScale(speed); })
                .AddTo(owner);
        }
        eventBus->OnAttackStrategy()
            .Subscribe([individual, isEnemy](const AttackablePtr& attacker) {
                if (!isEnemy) return;
                individual->ForceKnockBack(Quarn::Domain::Usecase::AttackType::Strategy);
                individual->Damage(DamageCalculator(attacker, std::nullopt));
            })
            .AddTo(owner);
        // The battle's end: a win fells an enemy, either end turns the collider
        // off. Heard right after the rules state, through its subscriptions, as
        // nothing since the rules state was made has subscribed to the end.
        const auto atEnd = [view, isEnemy](IndividualUnitData& unit, bool win) {
            if (win && isEnemy) unit.ChangeUnitState(UnitState::STATE_DEAD);
            SetColliderEnabled(view, false);
        };
        if (!individual->FollowBattleEnd(*eventBus, atEnd)) {
            eventBus->OnGameWin().Subscribe([individual, atEnd](Rx::Unit) { atEnd(*individual, true); }).AddTo(owner);
            eventBus->OnGameLose().Subscribe([individual, atEnd](Rx::Unit) { atEnd(*individual, false); }).AddTo(owner);
        }
    }

    // 9.-11. The motion reports the model's size; the unit dashes on, walks at
    // each march and dashes again at each wave.
    creator.InitializeMotion();
    individual->ChangeUnitState(UnitState::STATE_DASH);
    if (eventBus) {
        eventBus->OnMarchStart()
            .Subscribe([individual](std::int32_t) { individual->ChangeUnitState(UnitState::STATE_WALK); })
            .AddTo(owner);
        eventBus->OnWaveStart()
            .Subscribe([individual](std::int32_t) { individual->ChangeUnitState(UnitState::STATE_DASH); })
            .AddTo(owner);
    }
    return unitBase;
}

} // namespace AppBattle::Units
