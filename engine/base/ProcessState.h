#pragma once
// Process-wide state: the singletons, registries, caches and installed
// services that are made on first use and kept for the run.
//
// Each piece registers how to put itself back as it was before its first use
// when it is made; ResetProcessState() runs those resets, newest first, and
// forgets them, so a piece registers anew when it is next made. The client
// never resets itself while it runs; its test harness does, between tests, so
// that no test sees what an earlier one made.
//
//   Engine::ProcessGlobal<Badge> s_Badge{"Badge"};   // at namespace scope
//   Badge& Badge::Instance() { return s_Badge.Get(); }
//
// The registry is safe from any thread. A ProcessGlobal is not: it belongs to
// the main thread, like the state it holds.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Adds a reset to run at the next ResetProcessState(). `name` names the state
// for diagnostics.
void RegisterProcessStateReset(std::string_view name, std::function<void()> reset);

// Runs every registered reset, newest first, and forgets them. Resets that
// register others while they run (a reset that makes state anew) are kept for
// the next call. An exception that escapes a reset is logged and the others
// still run.
void ResetProcessState();

// The names of the resets registered now, oldest first.
std::vector<std::string> RegisteredProcessState();

// One value of type T made on first use and destroyed by ResetProcessState(),
// after which the next use makes a new one. Constant-initialised, so it can be
// used from any static initialiser.
template <class T>
class ProcessGlobal {
public:
    explicit constexpr ProcessGlobal(const char* name) noexcept : m_name(name) {}
    ProcessGlobal(const ProcessGlobal&) = delete;
    ProcessGlobal& operator=(const ProcessGlobal&) = delete;

    // The value, default-constructed on first use.
    T& Get() {
        if (!m_value) {
            return Emplace();
        }
        return *m_value;
    }

    // Makes the value anew from `args` (replacing one that exists) and returns it.
    template <class... Args>
    T& Emplace(Args&&... args) {
        return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // The value, made by `make` (returning a std::unique_ptr<T>) on first use:
    // for a type whose constructor only it may call.
    template <class Make>
    T& GetOr(Make&& make) {
        if (!m_value) {
            return Adopt(make());
        }
        return *m_value;
    }

    // Takes ownership of a value made elsewhere (a type without a public
    // constructor); null is ignored.
    T& Adopt(std::unique_ptr<T> value) {
        const bool registered = static_cast<bool>(m_value);
        if (value) {
            m_value = std::move(value);
        }
        if (!registered && m_value) {
            RegisterProcessStateReset(m_name, [this] { m_value.reset(); });
        }
        return *m_value;
    }

    // The value if it has been made, else null; never makes it.
    T* TryGet() noexcept { return m_value.get(); }
    bool Exists() const noexcept { return static_cast<bool>(m_value); }

private:
    const char* m_name;
    std::unique_ptr<T> m_value;
};

} // namespace Engine
