#pragma once
// A registry that maps a service's interface type to the one instance that
// implements it, optionally under a key.
//
// Services are registered and resolved by their interface and held as
// std::shared_ptr; a null instance may be registered and resolves as null. The
// typed operations are the public face; a registry implements the four
// type-erased operations underneath.
//
// Marker interfaces that several locator classes share (so that the provider can
// find "whichever live locator serves this feature") derive virtually from this
// class, which lets a caller resolve services straight from the marker:
//
//     class IQuestSelectLocator : public virtual ServiceLocator::IServiceLocator {};

#include "src/App/ServiceLocator/ServiceKey.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace ServiceLocator {

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    // Stores `instance` under T. T is always named by the caller
    // (Register<IModalSystem>(modalSystem)), so a service never lands under its
    // concrete class by accident.
    template <class T>
    void Register(std::type_identity_t<std::shared_ptr<T>> instance) {
        RegisterInstance(typeid(T), std::shared_ptr<void>(std::move(instance)));
    }

    // Stores `instance` under T and `key` (an enumeration value, usually).
    template <class T, class K>
    void Register(const K& key, std::type_identity_t<std::shared_ptr<T>> instance) {
        RegisterInstance(typeid(T), ServiceKey(key), std::shared_ptr<void>(std::move(instance)));
    }

    template <class T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveInstance(typeid(T)));
    }

    template <class T, class K>
    std::shared_ptr<T> Resolve(const K& key) const {
        return std::static_pointer_cast<T>(ResolveInstance(typeid(T), ServiceKey(key)));
    }

protected:
    IServiceLocator() = default;
    IServiceLocator(const IServiceLocator&) = default;
    IServiceLocator& operator=(const IServiceLocator&) = default;

    // `instance` was converted from a std::shared_ptr<T> whose T is `type`, so
    // the typed operations above can cast it back without a check.
    virtual void RegisterInstance(std::type_index type, std::shared_ptr<void> instance) = 0;
    virtual void RegisterInstance(std::type_index type, ServiceKey key, std::shared_ptr<void> instance) = 0;
    virtual const std::shared_ptr<void>& ResolveInstance(std::type_index type) const = 0;
    virtual const std::shared_ptr<void>& ResolveInstance(std::type_index type, const ServiceKey& key) const = 0;
};

} // namespace ServiceLocator
