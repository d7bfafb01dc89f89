#pragma once
// A queue that hands out items by integer priority: the highest priority number
// first, first in first out within one priority. Negative priorities are
// ordinary keys. Not safe for concurrent use.

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace PriorityQueueDetail {

// First in, first out over slots that stay when the queue drains, so that a
// queue filled and drained over and over (a battle's banners) stops taking
// memory once it has held as many items as it ever will at once. A slot gives
// up its item when the item is taken out.
template <class T>
class KeptFifo {
public:
    bool empty() const noexcept { return m_size == 0; }
    std::size_t size() const noexcept { return m_size; }

    void push_back(T item) {
        if (m_size == m_slots.size()) {
            Grow();
        }
        m_slots[(m_head + m_size) % m_slots.size()] = std::move(item);
        ++m_size;
    }

    T pop_front() {
        T item = std::exchange(m_slots[m_head], T{});
        m_head = (m_head + 1) % m_slots.size();
        --m_size;
        return item;
    }

private:
    void Grow() {
        std::vector<T> slots(std::max<std::size_t>(4, 2 * m_slots.size()));
        for (std::size_t i = 0; i < m_size; ++i) {
            slots[i] = std::move(m_slots[(m_head + i) % m_slots.size()]);
        }
        m_slots = std::move(slots);
        m_head = 0;
    }

    std::vector<T> m_slots;
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};

} // namespace PriorityQueueDetail

template <class T>
class PriorityQueue {
public:
    void Enqueue(int iPriority, T iItem) { _items[iPriority].push_back(std::move(iItem)); }

    // Removes and returns the oldest item of the highest priority that has items.
    // Throws Engine::InvalidOperationException when nothing is queued; callers
    // test Count() first.
    T Dequeue() {
        for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
            auto& queue = it->second;
            if (!queue.empty()) {
                return queue.pop_front();
            }
        }
        throw Engine::InvalidOperationException("Sequence contains no elements");
    }

    // Removes every priority with its items.
    void Clear() { _items.clear(); }

    // The number of queued items over all priorities.
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& [priority, queue] : _items) {
            count += queue.size();
        }
        return count;
    }

private:
    // A priority's queue is made on its first Enqueue and kept, possibly empty,
    // with its slots, until Clear.
    std::map<int, PriorityQueueDetail::KeptFifo<T>> _items;
};
