#pragma once
// Results that worker threads hand to the main thread: workers Push, the main
// thread takes everything pushed so far with Drain, in push order.
//
// Pair it with a Countdown: a worker that pushes before it lowers the count
// makes its result visible to a main thread that has seen the count reach 0,
// so draining after IsDone() misses nothing. (Engine::Runtime::Post hands a
// task to the main thread too, but runs it only at the start of the next
// frame; a queue lets the main thread take the results in the same frame in
// which it sees the work finish.)
//
// Push and Drain are safe from any thread.

#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class ResultQueue {
public:
    ResultQueue() = default;
    ResultQueue(const ResultQueue&) = delete;
    ResultQueue& operator=(const ResultQueue&) = delete;

    void Push(T result) {
        std::lock_guard lock(m_mutex);
        m_results.push_back(std::move(result));
    }

    // Everything pushed so far, oldest first; the queue is empty afterwards.
    std::vector<T> Drain() {
        std::vector<T> taken;
        std::lock_guard lock(m_mutex);
        taken.swap(m_results);
        return taken;
    }

    bool Empty() const {
        std::lock_guard lock(m_mutex);
        return m_results.empty();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_results;
};

} // namespace Engine
