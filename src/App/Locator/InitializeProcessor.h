#pragma once
// A runner of start-up steps, one after another, on a host component.
//
//     App::InitializeProcessor processor;
//     processor.AddInitializeData(std::make_shared<LoadMasterData>());
//     processor.AddInitializeData(std::make_shared<LoadUserData>());
//     processor.StartInitializeData(Engine::Handle<Engine::Component>(this));
//     ... co_await Engine::WaitUntil([&] { return processor.IsInitialized(); });
//
// A run disables the host component, awaits each step's routine to its end in
// list order (an awaited routine starts in the same frame, so steps that do not
// wait run back to back), and enables the host again after the last step:
// IsInitialized() turns true from then on. With no steps the host is disabled
// and enabled again before StartInitializeData returns.
//
// The list must not change during a run: a step added while a run is in
// progress makes the run throw InvalidOperationException when it moves on to
// its next step (or past the last). An exception in a step ends the run. Both
// are logged by the engine and leave the host disabled, so IsInitialized()
// stays false; so does a run that cannot start because the host's game object
// is inactive.
//
// The run lives on the host: destroying or deactivating the host ends it. The
// runner itself may be destroyed while a run goes on; the run keeps the steps.
// Main thread only.

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Component;
class Routine;
} // namespace Engine

namespace App {

class IInitializeData;

class InitializeProcessor {
public:
    InitializeProcessor();
    ~InitializeProcessor();
    InitializeProcessor(const InitializeProcessor&) = delete;
    InitializeProcessor& operator=(const InitializeProcessor&) = delete;

    // Appends a step. Throws Engine::ArgumentNullException for a null step.
    void AddInitializeData(std::shared_ptr<IInitializeData> step);

    // Remembers `host` and starts the run on it. Throws
    // Engine::ArgumentNullException when the host is gone.
    void StartInitializeData(const Engine::Handle<Engine::Component>& host);

    // True when a host is set and that host component is enabled: false before
    // the first run, during a run, and after a run that failed.
    bool IsInitialized() const;

private:
    struct StepList {
        std::vector<std::shared_ptr<IInitializeData>> steps;
        std::uint64_t version = 0; // counts the changes, so a run sees one
    };

    static Engine::Routine Run(std::shared_ptr<StepList> list, Engine::Handle<Engine::Component> host);

    std::shared_ptr<StepList> m_initializeDataList;
    Engine::Handle<Engine::Component> m_mono;
};

} // namespace App
