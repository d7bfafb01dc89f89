#pragma once
// A pool of worker threads that runs queued work items, for the few jobs the
// client moves off the main thread (parsing the cached master tables).
//
//   Engine::ThreadPool& pool = Engine::ThreadPool::Default();
//   Engine::Countdown pending;
//   pending.Increment();                       // before queueing
//   pool.QueueUserWorkItem([&] {
//       Work();
//       pending.Decrement();                   // the main thread polls pending
//   });
//
// Work items start in the order they were queued, on at most MaxThreads()
// workers at a time. Workers are started on demand, when an item is queued and
// no worker is free, and then wait for more work until the pool ends; a worker
// above a lowered maximum ends once its current item has finished. An exception
// that escapes a work item is logged (Engine::Log::Exception) and the worker
// goes on with the next item.
//
// Thread counts: MinThreads() is the floor of the maximum (1 unless set);
// MaxThreads() starts at the processor count. The processor count is the
// machine's unless the options name one, so that tests and benchmarks can
// stand for a machine of another size.
//
// Destroying the pool lets the running items finish and runs every item still
// queued, then joins the workers; from then on QueueUserWorkItem refuses work.
// Every operation is safe from any thread, except that a work item must not
// destroy its own pool.

#include <cstddef>
#include <functional>
#include <memory>

namespace Engine {

struct ThreadPoolOptions {
    // The processor count the pool reports; 0 for the machine's (at least 1).
    int processorCount = 0;
    // The first maximum of worker threads; 0 for the processor count.
    int maxThreads = 0;
};

class ThreadPool {
public:
    explicit ThreadPool(ThreadPoolOptions options = {});
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool, made on first use with the machine's processor
    // count; it lives until the process ends.
    static ThreadPool& Default();

    // The machine's logical processor count, at least 1.
    static int MachineProcessorCount() noexcept;

    int ProcessorCount() const noexcept;

    int MinThreads() const;
    int MaxThreads() const;
    // False, and nothing changes, for a count below 1 or above MaxThreads().
    bool SetMinThreads(int workerThreads);
    // False, and nothing changes, for a count below MinThreads(). Lowering the
    // maximum never interrupts an item: surplus workers end after their item.
    bool SetMaxThreads(int workerThreads);

    // Queues the item; false (the item is dropped unrun) for an empty function
    // or once the pool is being destroyed.
    bool QueueUserWorkItem(std::function<void()> workItem);

    // Blocks the calling thread until a work item of this pool finishes (one
    // that had not finished when the call began), or maxSeconds pass; true when
    // an item finished. Returns false at once when nothing is queued or running
    // (and for a bound of 0 or less, or NaN). An item counts as finished once it
    // has returned or thrown and what it held is released. For a loop that waits
    // for workers, such as a test stepping frames until their results are in:
    // it waits for the work instead of spinning frames, so a count of frames,
    // not the wall clock, bounds the loop.
    //
    //   while (!pending.IsDone() && frames++ < kFrameCap) {
    //       runtime.Tick();
    //       pool.WaitForProgress(1.0);
    //   }
    //
    // Called from a work item of this pool, that item counts as running.
    bool WaitForProgress(double maxSeconds);

    // Workers alive now, and items queued but not started: for diagnostics.
    int ThreadCount() const;
    std::size_t PendingCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Engine
