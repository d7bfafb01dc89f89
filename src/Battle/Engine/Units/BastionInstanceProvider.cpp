#include "src/Battle/Engine/Units/BastionInstanceProvider.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Units/HandlerSequence.h"
#include "src/Battle/Engine/Units/LanePhysics.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"
#include "src/Battle/Engine/View/Chara/IMotionChangeable.h"
#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

#include <optional>
#include <utility>

namespace AppBattle::Units {

using Quarn::View::Chara::Bastion;

namespace {

// One follower of the Bastion's state that hears a state only when it differs
// from the one it heard last. The Bastion publishes its state every frame, and
// the same state again changes nothing: the view's state is written by this
// wiring alone, and the motion keeps playing the motion of the state it was
// asked for. Each follower keeps the state it heard itself, rather than one
// DistinctUntilChanged before both: a view that changes the Bastion's state
// inside the delivery then leaves the motion to catch up at the next frame.
template <class Follow>
struct FollowChanges {
    Follow follow;
    std::optional<UnitState> heard;

    void operator()(UnitState state) {
        if (heard == state) return;
        heard = state;
        follow(state);
    }
};

template <class Follow>
FollowChanges<Follow> OnChanges(Follow follow) {
    return {std::move(follow), std::nullopt};
}

} // namespace

void BastionInstanceCreator::Load(Engine::Handle<Engine::GameObject>& iSceneObject,
                                  std::shared_ptr<Quarn::View::Chara::IMotionChangeable>& iMotionChangeable) {
    iSceneObject = UnitInstanceCreator::InstantiateModel(TemplatePath, false, _skeletonChangeMotion);
    iMotionChangeable = iSceneObject ? _skeletonChangeMotion : nullptr;
}

// Kept apart from Load so that Create can subscribe to OnInitializedSize in between.
void BastionInstanceCreator::InitializeMotion() {
    if (_skeletonChangeMotion) _skeletonChangeMotion->Initialize();
}

void BastionInstancePlacer::Place(const Engine::Handle<Bastion>& instance, Engine::Vector3 position) {
    if (!instance) return;
    const auto rect = instance->SelfRectTransform();
    // The parent is set before the position, because an anchored position counts relative to the
    // parent.
    rect->SetParent(Engine::Handle<Engine::Transform>(bastionParent), false);
    rect->SetAnchoredPosition3D(position);
}

// Create checks both services for null and builds the Bastion without the matching events when one
// is absent.
BastionInstanceProvider::BastionInstanceProvider()
    : eventBus(FindBattleService<IEventBus>()), eventObserver(FindBattleService<IEventObserver>()) {}

Engine::Handle<Bastion> BastionInstanceProvider::Create() {
    // 1. The model and its motion driver.
    BastionInstanceCreator creator;
    Engine::Handle<Engine::GameObject> object;
    std::shared_ptr<Quarn::View::Chara::IMotionChangeable> motion;
    creator.Load(object, motion);
    if (!object) {
        Engine::Log::Error(LoadError);
        return {};
    }

    // 2.-4. The view, the time scale and the model.
    auto view = object->GetComponent<Bastion>();
    if (!view) view = object->AddComponent<Bastion>();
    object->SetName("Bastion");
    object->SetLayer(LanePhysics::AllyLayer);
    const float speed = BattleDataController::Instance().PlayingGameSpeed();
    if (motion) motion->ChangeTimeScale(speed == 0.0f ? 1.0f : speed);
    const auto bastion = std::make_shared<AppBattle::Bastion>(
        [] {
            const auto* registry = UnitManager::Instance();
            return registry ? registry->GetFrontPositionAlly() : UnitManager::LowestFloat;
        },
        [view] { return view ? view->RectRef().anchoredPosition().x : 0.0f; });
    const auto observer = eventObserver;
    if (observer) observer->CreatedBastionSubject().OnNext(bastion);
    view->SetBastion(bastion);

    // 5. The wiring, in this order; all of it ends with the object.
    auto& owner = *view;
    view->OnReceiveDamage()
        .Subscribe([bastion, observer](const DamageCalculator&) {
            bastion->Damage();
            if (!observer) return;
            observer->DamagedBastionSubject().OnNext(bastion);
            if (bastion->NowHp() == 1) observer->PinchBastionSubject().OnNext(bastion);
        })
        .AddTo(owner);
    if (motion) {
        motion->OnInitializedSize()
            .Subscribe([view](Engine::Vector2 size) {
                if (!view) return;
                const auto collider = view->BoxCollider();
                collider->SetOffset({0.0f, size.y * 0.5f});
                collider->SetSize(size);
                collider->SetIsTrigger(true);
            })
            .AddTo(owner);
    }
    // The state, published every frame, reaches the view and the motion through
    // one subscription, each of them at its changes.
    bastion->OnChangeState()
        .Subscribe(Sequence<UnitState>(OnChanges([view](UnitState state) {
                                           if (view) view->ChangeUnitState(state);
                                       }),
                                       OnChanges([motion](UnitState state) {
                                           if (motion) motion->ChangeMotion(state);
                                       })))
        .AddTo(owner);
    view->OnKnockBackLanded()
        .Subscribe([bastion](Rx::Unit) { bastion->ChangeUnitState(UnitState::STATE_KNOCK_BACK_STIFFEN); })
        .AddTo(owner);
    view->OnKnockBackReturned()
        .Subscribe([bastion](Rx::Unit) { bastion->ChangeUnitState(UnitState::STATE_WAIT); })
        .AddTo(owner);
    bastion->OnDead()
        .Subscribe([bastion, observer](Rx::Unit) {
            if (observer) observer->DeadBastionSubject().OnNext(bastion);
        })
        .AddTo(owner);
    if (const auto updater = FindBattleService<IUpdater>(UpdateType::BattleStart)) {
        const auto phase = FindBattleService<IPhaseProgress>();
        updater->OnUpdate()
            .Subscribe(
                [bastion, phase](float) { bastion->TryWalk(phase && (phase->IsMarching() || phase->IsPrevBattle())); })
            .AddTo(owner);
    }
    if (eventBus) {
        if (motion) {
            eventBus->OnChangedPlayingGameSpeed()
                .Subscribe([motion](float value) { motion->ChangeTimeScale(value); })
                .AddTo(owner);
        }
        eventBus->OnGameWin()
            .Subscribe([view](Rx::Unit) {
                if (view) view->BoxCollider()->SetEnabled(false);
            })
            .AddTo(owner);
        eventBus->OnGameLose()
            .Subscribe([view](Rx::Unit) {
                if (view) view->BoxCollider()->SetEnabled(false);
            })
            .AddTo(owner);
    }

    // 6. The motion reports the size; the Bastion waits.
    creator.InitializeMotion();
    bastion->ChangeUnitState(UnitState::STATE_WAIT);
    return view;
}

} // namespace AppBattle::Units
