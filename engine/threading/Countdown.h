#pragma once
// A count of outstanding work that worker threads lower and the main thread
// polls once a frame:
//
//   pending.Increment();                            // main thread, before queueing
//   pool.QueueUserWorkItem([&] { Work(); pending.Decrement(); });
//   ...
//   while (!pending.IsDone()) co_await Engine::NextFrame{};
//
// Decrement publishes what the worker wrote before it, and a reading that sees
// the lowered count sees those writes too (release and acquire ordering): once
// IsDone() is true, the main thread may use what the workers produced.
//
// Every operation is safe from any thread.

#include <atomic>

namespace Engine {

class Countdown {
public:
    Countdown() = default;
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    void Increment() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
    void Decrement() noexcept { m_count.fetch_sub(1, std::memory_order_acq_rel); }

    int Count() const noexcept { return m_count.load(std::memory_order_acquire); }
    // Nothing is outstanding: the count is 0 or below.
    bool IsDone() const noexcept { return Count() <= 0; }

    // Lowers the count when it goes out of scope, so that a work item that
    // ends early or throws still counts as finished.
    class [[nodiscard]] Guard {
    public:
        explicit Guard(Countdown& countdown) noexcept : m_countdown(countdown) {}
        ~Guard() { m_countdown.Decrement(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Countdown& m_countdown;
    };

private:
    std::atomic<int> m_count{0};
};

} // namespace Engine
