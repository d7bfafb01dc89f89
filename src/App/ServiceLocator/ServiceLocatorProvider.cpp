#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"
#include "src/App/ServiceLocator/TypeName.h"

#include <algorithm>
#include <utility>

namespace ServiceLocator {

namespace {

// Never destroyed: locators still listed when the process ends may hold
// subscriptions to engine objects that are torn down before this list would be.
std::vector<std::shared_ptr<IServiceLocator>>& List() {
    static auto* list = new std::vector<std::shared_ptr<IServiceLocator>>();
    return *list;
}

// A process-state reset empties the list; the locators still listed are let go
// without being disposed, as at the end of the process.
void ArmListReset() {
    static bool s_Armed = false;
    if (s_Armed) {
        return;
    }
    s_Armed = true;
    Engine::RegisterProcessStateReset("the service locator list", [] {
        s_Armed = false;
        ++detail::g_ListGeneration;
        const auto released = std::move(List());
        List().clear();
    });
}

} // namespace

std::uint64_t detail::g_ListGeneration = 0;

const std::vector<std::shared_ptr<IServiceLocator>>& ServiceLocatorProvider::serviceLocators() { return List(); }

void ServiceLocatorProvider::Register(std::shared_ptr<IServiceLocator> locator) {
    ArmListReset();
    ++detail::g_ListGeneration;
    List().push_back(std::move(locator));
}

void ServiceLocatorProvider::UnRegister(const IServiceLocator& locator) {
    ++detail::g_ListGeneration;
    auto& list = List();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &locator; });
    if (found == list.end()) {
        return;
    }
    // Released only once the list is consistent again: the last reference may go
    // here, and whatever the locator's end runs may use the provider.
    const auto removed = std::move(*found);
    list.erase(found);
}

void ServiceLocatorProvider::RemoveAll(bool (*matches)(const IServiceLocator*)) {
    ++detail::g_ListGeneration;
    auto& list = List();
    std::vector<std::shared_ptr<IServiceLocator>> removed;
    const auto kept =
        std::stable_partition(list.begin(), list.end(), [&](const auto& entry) { return !matches(entry.get()); });
    std::move(kept, list.end(), std::back_inserter(removed));
    list.erase(kept, list.end());
}

void ServiceLocatorProvider::ThrowNotA(const std::type_info& type) {
    throw Engine::InvalidCastException("The locator is not a " + TypeName(type) + ".");
}

} // namespace ServiceLocator
