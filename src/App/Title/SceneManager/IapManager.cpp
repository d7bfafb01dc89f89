/*
 * Keeps the installed store client in one process-wide slot that the getter and the setter share.
 */
#include "src/App/Title/SceneManager/IapManager.h"

#include "engine/base/ProcessState.h"

namespace {

std::shared_ptr<IapManager>& Slot() {
    static Engine::ProcessGlobal<std::shared_ptr<IapManager>> s_Instance{"the store client"};
    return s_Instance.Get();
}

} // namespace

// The raw pointer carries no ownership, so don't hold it across a SetInstance that may release the
// client.
IapManager* IapManager::Instance() { return Slot().get(); }

void IapManager::SetInstance(std::shared_ptr<IapManager> instance) { Slot() = std::move(instance); }
