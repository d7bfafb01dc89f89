#pragma once
// Subscriptions and their owners.
//
// A Disposable is a move-only handle to something that must be undone once
// (a subscription, a registration). It undoes it when Dispose() is called or
// when the handle is destroyed, whichever comes first; a moved-from handle does
// nothing. Hand it to an owner with AddTo(owner) so that the owner's end (a
// component destroyed, a composite disposed) undoes it. A small undo action is
// kept inside the handle, so making and moving one allocates nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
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

namespace detail {

template <class F>
inline constexpr bool kIsStdFunction = false;
template <class R, class... A>
inline constexpr bool kIsStdFunction<std::function<R(A...)>> = true;

// What Disposable keeps as it is: a callable object other than a handle or a
// std::function (which may be empty, and takes its own constructor).
template <class F>
concept UndoAction = std::is_class_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Disposable> &&
                     !kIsStdFunction<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&>;

} // namespace detail

class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> dispose) {
        if (dispose) {
            Emplace(std::move(dispose));
        }
    }
    // An undo action of any callable type; one as small as a few pointers
    // (a subscription's, an owner's) is kept inside the handle itself.
    template <detail::UndoAction F>
    explicit Disposable(F&& dispose) {
        Emplace(std::forward<F>(dispose));
    }
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    Disposable(Disposable&& other) noexcept { Take(other); }
    Disposable& operator=(Disposable&& other) noexcept {
        if (this != &other) {
            Dispose();
            Take(other);
        }
        return *this;
    }
    ~Disposable() { Dispose(); }

    // Runs the undo action once; later calls do nothing.
    void Dispose() {
        if (m_ops == nullptr) {
            return;
        }
        // Taken out first: the action may give this handle a new one.
        alignas(kAlign) unsigned char action[kInline];
        const Ops* ops = std::exchange(m_ops, nullptr);
        ops->relocate(m_storage, action);
        ops->run(action);
    }

    // True while there is still something to undo.
    bool IsActive() const { return m_ops != nullptr; }

    // Moves this handle into the owner, which disposes it when it ends.
    void AddTo(IDisposableOwner& owner) && { owner.AddDisposable(std::move(*this)); }

    static Disposable Empty() { return Disposable(); }

private:
    static constexpr std::size_t kInline = sizeof(std::function<void()>);
    static constexpr std::size_t kAlign = alignof(std::function<void()>);

    struct Ops {
        // Calls the action, then destroys it (also when it throws).
        void (*run)(void* action);
        // Moves the action from one place to another, ending the first.
        void (*relocate)(void* from, void* to) noexcept;
    };

    template <class F>
    static constexpr bool kFitsInline = (sizeof(F) <= kInline) &&
                                        (alignof(F) <= kAlign) && std::is_nothrow_move_constructible_v<F>;

    template <class F>
    struct InlineOps {
        static void Run(void* action) {
            F& f = *std::launder(static_cast<F*>(action));
            struct End {
                F& f;
                ~End() { f.~F(); }
            } end{f};
            f();
        }
        static void Relocate(void* from, void* to) noexcept {
            F& f = *std::launder(static_cast<F*>(from));
            ::new (to) F(std::move(f));
            f.~F();
        }
        static constexpr Ops kOps{&Run, &Relocate};
    };

    template <class F>
    struct HeapOps {
        static void Run(void* action) {
            std::unique_ptr<F> f(*static_cast<F**>(action));
            (*f)();
        }
        static void Relocate(void* from, void* to) noexcept { *static_cast<F**>(to) = *static_cast<F**>(from); }
        static constexpr Ops kOps{&Run, &Relocate};
    };

    template <class G>
    void Emplace(G&& dispose) {
        using F = std::decay_t<G>;
        if constexpr (kFitsInline<F>) {
            ::new (static_cast<void*>(m_storage)) F(std::forward<G>(dispose));
            m_ops = &InlineOps<F>::kOps;
        } else {
            *reinterpret_cast<F**>(m_storage) = new F(std::forward<G>(dispose));
            m_ops = &HeapOps<F>::kOps;
        }
    }

    void Take(Disposable& other) noexcept {
        if (other.m_ops != nullptr) {
            other.m_ops->relocate(other.m_storage, m_storage);
            m_ops = std::exchange(other.m_ops, nullptr);
        }
    }

    alignas(kAlign) unsigned char m_storage[kInline];
    const Ops* m_ops = nullptr;
};

} // namespace Rx
