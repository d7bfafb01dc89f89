#pragma once
// Base of the scene managers: the one component of a scene that installs the
// scene's service locator and wires its views, when it wakes (OnAwake) or in
// the scene initialiser routine (ISceneInitializer) that the scene transition
// runs after the load.
//
// Waking without master data in memory (the process was restarted inside a
// feature scene, say) starts a single-scene load of the title scene straight
// through the engine, without fade or clean-up, whose flow loads the master data
// again. The load completes at the start of the next frame, so a manager that
// calls the base OnAwake first and then does its own wake-up work still does it
// in this frame. Master data counts as missing when App::MasterData says so
// (the stage table has no stage 1 of chapter 1 in mode 1).
//
// Main thread only.

#include "src/App/SceneManager/IDebugInitializeProcessor.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace CommonSceneManager {

class AbstractSceneManager : public Engine::Component {
public:
    // What DebugSceneInitialize makes its runner with; installed by the developer
    // tools. Without one, DebugSceneInitialize logs an error and does nothing.
    using DebugInitializeProcessorFactory = std::function<std::shared_ptr<IDebugInitializeProcessor>()>;
    static void SetDebugInitializeProcessorFactory(DebugInitializeProcessorFactory factory);

protected:
    AbstractSceneManager() = default;

    // Called when the component wakes. The base returns to the title scene when
    // master data is missing and otherwise does nothing.
    virtual void OnAwake();

    // Makes the back key perform the scene's default back action, through the
    // app-wide locator's back-key scene action; left out (with a warning) while
    // none is registered.
    void RegisterBackKeySceneAction();
    void UnRegisterBackKeySceneAction();

    // Developer start-up of a scene started directly: makes the developer runner,
    // keeps it, and starts ExecuteSceneInitialize on this component.
    void DebugSceneInitialize();

    // The developer runner; null in normal runs.
    std::shared_ptr<IDebugInitializeProcessor> m_initializeProcessor;

private:
    void Awake() final { OnAwake(); }

    // Waits, a frame at a time, until the runner reports its steps finished (a
    // runner that never starts keeps it waiting), then runs the Initialize
    // routine of every scene initialiser component the engine holds, active or
    // not, in the engine's order, each to its end before the next.
    static Engine::Routine ExecuteSceneInitialize(std::shared_ptr<IDebugInitializeProcessor> processor);
};

} // namespace CommonSceneManager
