#pragma once
// The process-wide list of live locators.
//
// A locator enters the list when it is created (ServiceLocator::Create) and
// leaves it when it is disposed. The list keeps registration order, refuses no
// duplicates and holds its locators strongly: a listed locator stays alive even
// when nobody else refers to it (scene locators live only here), so the list can
// never hold a dangling entry. A disposed locator that someone still holds stays
// usable through that reference but is no longer found here.
//
// Main thread only; no locking.

#include "src/App/ServiceLocator/IServiceLocator.h"

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace ServiceLocator {

namespace detail {
// What ServiceLocatorProvider::Generation reads; moved by the provider only.
extern std::uint64_t g_ListGeneration;
} // namespace detail

class ServiceLocatorProvider {
public:
    ServiceLocatorProvider() = delete;

    // Appends the locator.
    static void Register(std::shared_ptr<IServiceLocator> locator);

    // Appends the locator after checking that it is a T; throws
    // Engine::InvalidCastException otherwise.
    template <class T>
    static void Register(std::shared_ptr<IServiceLocator> locator) {
        if (dynamic_cast<T*>(locator.get()) == nullptr) {
            ThrowNotA(typeid(T));
        }
        Register(std::move(locator));
    }

    // Removes the first entry that is this very locator (identity); nothing when
    // it is not listed.
    static void UnRegister(const IServiceLocator& locator);

    // Removes every entry that is a T.
    template <class T>
    static void UnRegister() {
        RemoveAll([](const IServiceLocator* locator) { return dynamic_cast<const T*>(locator) != nullptr; });
    }

    // A count moved by every change of the list (an entry added or removed, the
    // list emptied): while it stands, a Resolve gives what it gave before.
    static std::uint64_t Generation() noexcept { return detail::g_ListGeneration; }

    // The oldest live locator that is a T (a locator class or a marker interface),
    // or null when none is. Never throws for a missing locator.
    template <class T>
    static std::shared_ptr<T> Resolve() {
        // Asked every frame by battle code: the cast outcome is remembered per
        // locator class.
        for (const auto& locator : serviceLocators()) {
            if (T* match = Engine::Detail::FastCast<T>(locator.get())) {
                return std::shared_ptr<T>(locator, match);
            }
        }
        return nullptr;
    }

private:
    static const std::vector<std::shared_ptr<IServiceLocator>>& serviceLocators();
    static void RemoveAll(bool (*matches)(const IServiceLocator*));
    [[noreturn]] static void ThrowNotA(const std::type_info& type);
};

} // namespace ServiceLocator
