#pragma once
// Loads a unit's animated model: the object made from its template and the
// motion driver over its skeletal graphic (both null when the model is not
// there). Build creators with std::make_shared: AsyncLoad keeps its creator
// alive until it has finished.

#include "engine/core/Handle.h"

#include <functional>
#include <memory>

namespace Engine {
class GameObject;
} // namespace Engine
namespace Quarn::View::Chara {
class IMotionChangeable;
} // namespace Quarn::View::Chara

namespace AppBattle::Units {

class IUnitInstanceCreator {
public:
    using MotionPtr = std::shared_ptr<Quarn::View::Chara::IMotionChangeable>;
    using OnComplete = std::function<void(Engine::Handle<Engine::GameObject>, MotionPtr)>;

    virtual ~IUnitInstanceCreator() = default;

    virtual void Load(Engine::Handle<Engine::GameObject>& iSceneObject, MotionPtr& iMotionChangeable) = 0;
    // Fetches the model's bundle when needed (over frames), then loads; the
    // callback hears the result, null on failure.
    virtual void AsyncLoad(OnComplete iOnComplete) = 0;
    // Initialises the motion driver of the last load (it reports the model's size).
    virtual void InitializeMotion() = 0;
};

} // namespace AppBattle::Units
