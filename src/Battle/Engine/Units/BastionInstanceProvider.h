#pragma once
// Builds the player's Bastion: its model "Templates/Bastion/bastion_1" with
// its motion driver, the Bastion view and the Bastion model, wired together
// and to the battle's events (CreatedBastion, DamagedBastion then PinchBastion
// at 1 HP, DeadBastion); the model's walk is judged on every frame of the
// battle-start updater. Everything wired ends with the Bastion's object.
// Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace Engine {
class GameObject;
} // namespace Engine
namespace Quarn::View::Chara {
class Bastion;
class IMotionChangeable;
class SkeletonChangeMotion;
} // namespace Quarn::View::Chara

namespace AppBattle {
class IEventBus;
class IEventObserver;
} // namespace AppBattle

namespace AppBattle::Units {

class BastionInstanceCreator {
public:
    static constexpr const char* TemplatePath = "Templates/Bastion/bastion_1";

    // Both null when the model is not there.
    void Load(Engine::Handle<Engine::GameObject>& iSceneObject,
              std::shared_ptr<Quarn::View::Chara::IMotionChangeable>& iMotionChangeable);
    void InitializeMotion();

private:
    std::shared_ptr<Quarn::View::Chara::SkeletonChangeMotion> _skeletonChangeMotion;
};

class BastionInstancePlacer {
public:
    explicit BastionInstancePlacer(Engine::Handle<Engine::RectTransform> bastionParent)
        : bastionParent(std::move(bastionParent)) {}

    void Place(const Engine::Handle<Quarn::View::Chara::Bastion>& instance, Engine::Vector3 position);

private:
    Engine::Handle<Engine::RectTransform> bastionParent;
};

class BastionInstanceProvider {
public:
    static constexpr const char* LoadError = "Bastionのモデルを読み込めません: Templates/Bastion/bastion_1";

    // Takes the event bus from the battle locator.
    BastionInstanceProvider();

    // Null, with an error logged, when the model cannot be loaded.
    Engine::Handle<Quarn::View::Chara::Bastion> Create();

private:
    std::shared_ptr<IEventBus> eventBus;
    std::shared_ptr<IEventObserver> eventObserver;
};

} // namespace AppBattle::Units
