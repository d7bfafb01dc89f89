#include "src/App/Locator/InitializeProcessor.h"

#include "src/App/Locator/IInitializeData.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <utility>

namespace App {

InitializeProcessor::InitializeProcessor() : m_initializeDataList(std::make_shared<StepList>()) {}

InitializeProcessor::~InitializeProcessor() = default;

void InitializeProcessor::AddInitializeData(std::shared_ptr<IInitializeData> step) {
    if (!step) {
        throw Engine::ArgumentNullException("step");
    }
    m_initializeDataList->steps.push_back(std::move(step));
    ++m_initializeDataList->version;
}

void InitializeProcessor::StartInitializeData(const Engine::Handle<Engine::Component>& host) {
    Engine::Component* component = host.Get();
    if (!component) {
        throw Engine::ArgumentNullException("host");
    }
    m_mono = host;
    // Disabled here rather than inside the run, so that a run the engine
    // refuses to start (inactive host) is never reported as initialised.
    component->SetEnabled(false);
    component->StartCoroutine(Run(m_initializeDataList, host));
}

bool InitializeProcessor::IsInitialized() const {
    const Engine::Component* host = m_mono.Get();
    return host != nullptr && host->enabled();
}

Engine::Routine InitializeProcessor::Run(std::shared_ptr<StepList> list, Engine::Handle<Engine::Component> host) {
    const std::uint64_t version = list->version;
    for (std::size_t index = 0; index < list->steps.size(); ++index) {
        // Held by the run while it runs, whatever happens to the list.
        const std::shared_ptr<IInitializeData> step = list->steps[index];
        co_await step->RoutineInitializeData();
        if (list->version != version) {
            throw Engine::InvalidOperationException("The start-up steps were changed while they were running.");
        }
    }
    host->SetEnabled(true);
}

} // namespace App
