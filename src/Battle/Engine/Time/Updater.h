#pragma once
// An updater on two scene objects of the active scene (the battle's): one named
// "Updater" publishes OnUpdate from its per-frame call, a second one publishes
// OnLateStep from its late per-frame call, which the engine makes after every
// component's per-frame call of the frame. Each publishes only in frames in which
// the run condition holds, the frame's elapsed time times
// BattleDataController::GameSpeed() read at that moment.
//
// The scene objects belong to the scene and end with it; destroying the updater
// destroys them too. Main thread only.

#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/core/Handle.h"
#include "engine/rx/Subject.h"

#include <functional>

namespace Engine {
class GameObject;
} // namespace Engine

namespace AppBattle {

class Updater final : public IUpdater {
public:
    // `condition` may be empty: the updater then never runs.
    explicit Updater(std::function<bool()> condition);
    ~Updater() override;
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    Rx::Observable<float> OnUpdate() const override { return updateSubject; }
    Rx::Observable<float> OnLateStep() const override { return lateStepSubject; }
    bool IsActive() const override;

private:
    Rx::Subject<float> updateSubject;
    Rx::Subject<float> lateStepSubject;
    std::function<bool()> condition;
    Engine::Handle<Engine::GameObject> m_UpdateHook;
    Engine::Handle<Engine::GameObject> m_LateStepHook;
};

} // namespace AppBattle
