#pragma once
// The base of the client's locators.
//
//     ServiceLocatorBase<>            a plain locator; its Dispose removes exactly
//                                     itself from the provider.
//     ServiceLocatorBase<TMarker>     a locator of a feature with the marker
//                                     interface TMarker, which the derived locator
//                                     also implements. It enters the provider only
//                                     if it really is a TMarker, and its Dispose
//                                     removes every listed TMarker locator, not
//                                     only itself.
//
// Locators are made with ServiceLocator::Create<L>(args...), which builds the
// locator, enters it into the provider and then runs its OnCreated() hook (where a
// scene locator checks that it was made in its own scene). Registering a type
// twice throws Engine::DuplicateKeyException, resolving a type never registered
// KeyNotFoundException. Plain and keyed registrations of one type do not mix: a
// keyed registration or lookup of a plain one throws InvalidCastException, a
// plain registration after a keyed one DuplicateKeyException, a plain lookup of a
// keyed one InvalidCastException. A locator owns its registry
// tables, not the services: a service may be registered in several locators or
// under several interfaces.

#include "src/App/ServiceLocator/IServiceLocator.h"
#include "src/App/ServiceLocator/ServiceKey.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>

namespace ServiceLocator {

template <class TMarker = void>
class ServiceLocatorBase;

template <class L, class... Args>
std::shared_ptr<L> Create(Args&&... args);

template <>
class ServiceLocatorBase<void> : public virtual IServiceLocator,
                                 public std::enable_shared_from_this<ServiceLocatorBase<void>> {
public:
    ServiceLocatorBase();
    ~ServiceLocatorBase() override;
    ServiceLocatorBase(const ServiceLocatorBase&) = delete;
    ServiceLocatorBase& operator=(const ServiceLocatorBase&) = delete;

    // Leaves the provider, then empties the registry. Disposing twice is harmless.
    // Afterwards the locator is empty and unlisted, and can still be used
    // directly by whoever holds it.
    virtual void Dispose();

protected:
    // Enters the provider; called once by Create.
    virtual void EnterProvider();

    // Runs once, right after the locator has entered the provider.
    virtual void OnCreated() {}

    // Drops every registration. Services are released after the registry is
    // already empty, so a service that looks back into this locator while it is
    // destroyed finds nothing rather than a half-cleared table.
    //
    // A locator still listed in the provider never loses or replaces a
    // registration: it leaves the provider first (which moves the provider's
    // generation on) and is cleared only then. Readers rely on this: the
    // battle's playing speed reads a service it found without checking it
    // again while the provider's generation stands.
    void ClearRegistry();

    // A second registration of the same type (and key) throws; none replaces
    // another.
    void RegisterInstance(std::type_index type, std::shared_ptr<void> instance) override;
    void RegisterInstance(std::type_index type, ServiceKey key, std::shared_ptr<void> instance) override;
    const std::shared_ptr<void>& ResolveInstance(std::type_index type) const override;
    const std::shared_ptr<void>& ResolveInstance(std::type_index type, const ServiceKey& key) const override;

private:
    template <class L, class... Args>
    friend std::shared_ptr<L> Create(Args&&... args);

    using KeyedTable = std::unordered_map<ServiceKey, std::shared_ptr<void>, ServiceKeyHash>;
    // Under each type: the service itself, or the table of its keyed services.
    using Entry = std::variant<std::shared_ptr<void>, KeyedTable>;

    std::unordered_map<std::type_index, Entry> instanceDict;
};

template <class TMarker>
class ServiceLocatorBase : public ServiceLocatorBase<void> {
public:
    // Removes every listed TMarker locator from the provider (this one and any
    // other), then empties this locator's registry.
    void Dispose() override {
        const auto keepAlive = weak_from_this().lock();
        ServiceLocatorProvider::UnRegister<TMarker>();
        ClearRegistry();
    }

protected:
    // Throws Engine::InvalidCastException when the derived locator is not a
    // TMarker; the locator is then never listed.
    void EnterProvider() override { ServiceLocatorProvider::Register<TMarker>(shared_from_this()); }
};

// Builds a locator of class L, enters it into the provider and runs its
// OnCreated() hook; the provider keeps it alive until it is disposed.
template <class L, class... Args>
std::shared_ptr<L> Create(Args&&... args) {
    static_assert(std::is_base_of_v<ServiceLocatorBase<>, L>, "a locator derives from ServiceLocatorBase");
    auto locator = std::make_shared<L>(std::forward<Args>(args)...);
    ServiceLocatorBase<>& base = *locator;
    base.EnterProvider();
    base.OnCreated();
    return locator;
}

} // namespace ServiceLocator
