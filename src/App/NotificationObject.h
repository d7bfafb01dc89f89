#pragma once
// NotificationObject<T>: holds one value and tells its handlers whenever the
// value changes.
//
// Setting the value compares the held value with the new one (held value
// first). Only a non-zero result stores the new value and notifies; a zero
// result keeps the held value and calls no one. The test is the comparison's
// zero, not equality: 0.0 and -0.0 compare equal, and so do two NaNs.
//
// Threads: adding and removing handlers swap the handler list atomically and may
// happen on any thread; setting the value and notifying belong to the main thread.

#include <atomic>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The default comparison of NotificationObject: negative, zero or positive.
//   - Floating point: NaN equals NaN and is below every number; 0.0 equals -0.0.
//   - std::shared_ptr: compares the objects pointed to. An empty pointer equals
//     an empty pointer and is below any object, so the first object given to a
//     holder of pointers always notifies.
//   - Anything else: its operator<=>; an unordered result counts as a change.
struct NotificationCompare {
    template <std::floating_point F>
    int operator()(F held, F value) const {
        if (std::isnan(held)) {
            return std::isnan(value) ? 0 : -1;
        }
        if (std::isnan(value)) {
            return 1;
        }
        return held < value ? -1 : (value < held ? 1 : 0);
    }

    template <class U>
    int operator()(const std::shared_ptr<U>& held, const std::shared_ptr<U>& value) const {
        if (held == nullptr || value == nullptr) {
            return held == value ? 0 : (held == nullptr ? -1 : 1);
        }
        return (*this)(*held, *value);
    }

    template <std::three_way_comparable T>
    requires(!std::floating_point<T>) int operator()(const T& held, const T& value) const {
        const auto order = held <=> value;
        if (order < 0) {
            return -1;
        }
        return order == 0 ? 0 : 1;
    }
};

template <class T, class Compare = NotificationCompare>
class NotificationObject {
public:
    // A handler receives the new value.
    using NotificationAction = std::function<void(const T&)>;
    // Names one added handler, for RemoveAction.
    using ActionId = std::uint64_t;

    NotificationObject() = default;

    // Starts from the type's default value and then sets `t` through SetValue.
    explicit NotificationObject(T t, Compare compare = Compare()) : m_compare(std::move(compare)) {
        SetValue(std::move(t));
    }

    NotificationObject(const NotificationObject&) = delete;
    NotificationObject& operator=(const NotificationObject&) = delete;

    ~NotificationObject() { Dispose(); }

    const T& Value() const { return data; }

    // Stores `value` and notifies, unless it compares equal to the held value. A
    // handler that throws stops the notification, and the exception reaches the
    // caller with the new value already stored.
    void SetValue(T value) {
        if (m_compare(std::as_const(data), std::as_const(value)) != 0) {
            data = std::move(value);
            Notice();
        }
    }

    ActionId AddAction(NotificationAction handler) {
        const ActionId id = m_nextId.fetch_add(1, std::memory_order_relaxed);
        Swap([&](const HandlerList* current) {
            auto next = current ? std::make_shared<HandlerList>(*current) : std::make_shared<HandlerList>();
            next->push_back(std::make_shared<const Handler>(Handler{id, handler}));
            return next;
        });
        return id;
    }

    // Removes the handler added under `id`; nothing when it is not there.
    void RemoveAction(ActionId id) {
        Swap([&](const HandlerList* current) -> std::shared_ptr<const HandlerList> {
            if (current == nullptr) {
                return nullptr;
            }
            auto next = std::make_shared<HandlerList>();
            for (const auto& entry : *current) {
                if (entry->id != id) {
                    next->push_back(entry);
                }
            }
            return next->empty() ? nullptr : std::shared_ptr<const HandlerList>(std::move(next));
        });
    }

    // Calls every handler with the held value, in the order they were added.
    // Handlers added or removed meanwhile take effect from the next notification.
    void Notice() const {
        const auto handlers = action.load(std::memory_order_acquire);
        if (handlers == nullptr) {
            return;
        }
        const T value = data;
        for (const auto& entry : *handlers) {
            entry->fn(value);
        }
    }

    // Removes every handler; the value stays.
    void Dispose() { action.store(nullptr, std::memory_order_release); }

private:
    struct Handler {
        ActionId id;
        NotificationAction fn;
    };
    // Entries are shared between successive lists, so a swap copies pointers only.
    using HandlerList = std::vector<std::shared_ptr<const Handler>>;

    template <class Make>
    void Swap(Make make) {
        auto current = action.load(std::memory_order_acquire);
        std::shared_ptr<const HandlerList> next;
        do {
            next = make(current.get());
        } while (!action.compare_exchange_weak(current, next, std::memory_order_acq_rel, std::memory_order_acquire));
    }

    T data{};
    std::atomic<std::shared_ptr<const HandlerList>> action;
    std::atomic<ActionId> m_nextId{1};
    [[no_unique_address]] Compare m_compare{};
};
