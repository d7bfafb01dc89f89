#pragma once
// A unit's animated model inside a menu screen (unit details, rarity up, unit
// exchange, strengthening, home). SetData loads the model of a unit at a rarity;
// only the model of the last request is ever shown, a model that arrives for an
// older request is destroyed unseen. The shown model walks, stands on the view's
// bottom centre with its root bone on the centre line, and is the touch area of
// the touch callbacks. Main thread only.

#include "src/Battle/Engine/Units/UnitState.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quarn::View::Chara {
class IMotionChangeable;
} // namespace Quarn::View::Chara

namespace Common::UI {

class CharaMotionView : public Engine::Component {
public:
    using MotionPtr = std::shared_ptr<Quarn::View::Chara::IMotionChangeable>;
    // The model's object and motion driver (both null when the model is
    // missing) and the image id that was asked for.
    using OnModelLoaded = std::function<void(Engine::Handle<Engine::GameObject>, MotionPtr, int imageUnitId)>;
    // Starts loading the model of an image id at a rarity, for an enemy or not,
    // and calls back once when it is done.
    using ModelLoader = std::function<void(int iImageUnitId, int iRareId, bool iIsEnemy, OnModelLoaded onLoaded)>;

    MotionPtr motionChangeable;
    std::function<void()> onTouched;
    Engine::Handle<Engine::GameObject> unitObj;
    // The skeleton image id of the model last asked for.
    int imageId = 0;
    // Where models come from; empty means the battle's menu model loader
    // (LoadWithEffect).
    ModelLoader modelLoader;

    // Loads and shows the unit's model; rarity 0 takes the owned unit's rarity,
    // or 1 for a unit the player does not own. The shown model goes at once.
    void SetData(std::int32_t unitId, std::int32_t rarity);
    // Forwards the state to the shown model's motion driver, when there is one.
    void ChangeMotion(UnitState state);
    void SetTouchAction(std::function<void()> callback);
    // Runs `callback` after the touch callbacks set so far.
    void AddTouchAction(std::function<void()> callback);

    // The battle's model loader with its rarity aura.
    static void LoadWithEffect(int iImageUnitId, int iRareId, bool iIsEnemy, OnModelLoaded onLoaded);

private:
    void OnModelLoadedFor(Engine::Handle<Engine::GameObject> object, MotionPtr motion, int loadedImageId);
    // One frame after the model was placed: moves it sideways so that its
    // "root" bone stands on the view's centre line.
    Engine::Routine CentreRoot(Engine::Handle<Engine::GameObject> model);
};

} // namespace Common::UI
