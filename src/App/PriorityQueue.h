#pragma once
// A queue that hands out items by integer priority: the highest priority number
// first, first in first out within one priority. Negative priorities are
// ordinary keys. Not safe for concurrent use.

#include "engine/base/Exceptions.h"

#include <cstddef>
#include <deque>
#include <map>
#include <utility>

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
                T item = std::move(queue.front());
                queue.pop_front();
                return item;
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
    // until Clear.
    std::map<int, std::deque<T>> _items;
};
