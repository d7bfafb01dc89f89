/*
 * Keeps a locator's registry, a table from type to either one service or a table of keyed
 * services, and ties it to the process-wide provider list. Registering adds to the table and
 * refuses duplicates, while resolving looks an entry up and throws when the type, the key or the
 * kind of entry does not fit. Disposal runs in a fixed order: leave the provider, then clear the
 * table.
 */
#include "src/App/ServiceLocator/ServiceLocatorBase.h"

#include "engine/base/Exceptions.h"
#include "src/App/ServiceLocator/TypeName.h"

#include <string>

namespace ServiceLocator {

namespace {

std::string Quoted(std::type_index type) { return "'" + TypeName(type) + "'"; }

[[noreturn]] void ThrowNotRegistered(std::type_index type) {
    throw Engine::KeyNotFoundException("The service " + Quoted(type) + " is not registered in this locator.");
}

} // namespace

ServiceLocatorBase<void>::ServiceLocatorBase() = default;

ServiceLocatorBase<void>::~ServiceLocatorBase() = default;

// Where no shared_ptr owns the locator, weak_from_this().lock() gives null instead of throwing, so
// disposal still works.
void ServiceLocatorBase<void>::Dispose() {
    // The provider may hold the last reference; keep this locator alive until the
    // registry is emptied too.
    const auto keepAlive = weak_from_this().lock();
    ServiceLocatorProvider::UnRegister(*this);
    ClearRegistry();
}

// shared_from_this() needs an owning shared_ptr and throws std::bad_weak_ptr without one, so this
// cannot run from a constructor; Create calls it after make_shared.
void ServiceLocatorBase<void>::EnterProvider() { ServiceLocatorProvider::Register(shared_from_this()); }

void ServiceLocatorBase<void>::ClearRegistry() {
    auto released = std::move(instanceDict);
    // A moved-from map is only guaranteed to be valid, not empty, hence the explicit clear before
    // `released` drops the services.
    instanceDict.clear();
}

void ServiceLocatorBase<void>::RegisterInstance(std::type_index type, std::shared_ptr<void> instance) {
    // A type has one entry, so this also fails when a keyed table already stands there. A null
    // instance is stored like any other and counts as registered.
    if (!instanceDict.try_emplace(type, std::move(instance)).second) {
        throw Engine::DuplicateKeyException("The service " + Quoted(type) + " is already registered.");
    }
}

void ServiceLocatorBase<void>::RegisterInstance(std::type_index type, ServiceKey key, std::shared_ptr<void> instance) {
    // The keyed table is created (and stays) before the key is checked.
    auto& entry = instanceDict.try_emplace(type, std::in_place_type<KeyedTable>).first->second;
    // try_emplace leaves an existing entry alone, so it may hold a plain service; get_if then
    // gives null.
    auto* table = std::get_if<KeyedTable>(&entry);
    if (table == nullptr) {
        throw Engine::InvalidCastException("The service " + Quoted(type) +
                                           " is registered without a key; it cannot take keyed services.");
    }
    if (!table->try_emplace(std::move(key), std::move(instance)).second) {
        throw Engine::DuplicateKeyException("The service " + Quoted(type) + " already has a service under this key.");
    }
}

// The reference points into the registry. Later registrations do not move it, but ClearRegistry
// ends it, so copy the shared_ptr to keep the service longer.
const std::shared_ptr<void>& ServiceLocatorBase<void>::ResolveInstance(std::type_index type) const {
    const auto found = instanceDict.find(type);
    if (found == instanceDict.end()) {
        ThrowNotRegistered(type);
    }
    const auto* instance = std::get_if<std::shared_ptr<void>>(&found->second);
    if (instance == nullptr) {
        throw Engine::InvalidCastException("The service " + Quoted(type) +
                                           " is registered under keys; resolve it with a key.");
    }
    return *instance;
}

const std::shared_ptr<void>& ServiceLocatorBase<void>::ResolveInstance(std::type_index type,
                                                                       const ServiceKey& key) const {
    const auto found = instanceDict.find(type);
    if (found == instanceDict.end()) {
        ThrowNotRegistered(type);
    }
    const auto* table = std::get_if<KeyedTable>(&found->second);
    if (table == nullptr) {
        throw Engine::InvalidCastException("The service " + Quoted(type) + " is registered without a key.");
    }
    const auto service = table->find(key);
    if (service == table->end()) {
        throw Engine::KeyNotFoundException("The service " + Quoted(type) + " has no service under this key.");
    }
    return service->second;
}

} // namespace ServiceLocator
