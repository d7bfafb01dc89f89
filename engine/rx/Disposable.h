#pragma once
// Subscriptions and their owners.
//
// A Disposable is a move-only handle to something that must be undone once
// (a subscription, a registration). It undoes it when Dispose() is called or
// when the handle is destroyed, whichever comes first; a moved-from handle does
// nothing. Hand it to an owner with AddTo(owner) so that the owner's end (a
// component destroyed, a composite disposed) undoes it.

#include <functional>
#include <utility>

namespace Rx {

class Disposable;

// Anything that keeps disposables and disposes them when it ends:
// CompositeDisposable, and the engine's components.
class IDisposableOwner {
public:
    virtual ~IDisposableOwner() = default;
    virtual void AddDisposable(Disposable disposable) = 0;
};

class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) : m_dispose(std::move(dispose)) {}
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    Disposable(Disposable&& other) noexcept : m_dispose(std::exchange(other.m_dispose, nullptr)) {}
    Disposable& operator=(Disposable&& other) noexcept {
        if (this != &other) {
            Dispose();
            m_dispose = std::exchange(other.m_dispose, nullptr);
        }
        return *this;
    }
    ~Disposable() { Dispose(); }

    // Runs the undo action once; later calls do nothing.
    void Dispose() {
        if (auto dispose = std::exchange(m_dispose, nullptr)) {
            dispose();
        }
    }

    // True while there is still something to undo.
    bool IsActive() const { return static_cast<bool>(m_dispose); }

    // Moves this handle into the owner, which disposes it when it ends.
    void AddTo(IDisposableOwner& owner) && { owner.AddDisposable(std::move(*this)); }

    static Disposable Empty() { return Disposable(); }

private:
    std::function<void()> m_dispose;
};

} // namespace Rx
