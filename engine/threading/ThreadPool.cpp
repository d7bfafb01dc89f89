#include "engine/threading/ThreadPool.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {

struct ThreadPool::Impl {
    struct Worker {
        std::thread thread;
        bool finished = false; // its loop has ended; only the join is left
    };

    int processorCount = 1;
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Told whenever an item has finished, for WaitForProgress.
    std::condition_variable progress;
    std::deque<std::function<void()>> queue;
    std::list<Worker> workers;
    int minThreads = 1;
    int maxThreads = 1;
    int threads = 0; // workers whose loop runs
    int idle = 0;    // of those, the ones waiting for work
    int running = 0; // items taken from the queue that have not finished
    std::uint64_t finishedItems = 0;
    bool stopping = false;

    void Run(Worker* self);
    // Starts a worker; called with the lock held. Workers that ended are joined
    // first, so the list does not grow with each lowering of the maximum.
    void Spawn(std::unique_lock<std::mutex>& lock);
};

namespace {

void RunItem(std::function<void()>& item) {
    try {
        item();
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("A work item of the thread pool failed with an exception that is not a std::exception");
    }
}

} // namespace

void ThreadPool::Impl::Run(Worker* self) {
    std::unique_lock lock(mutex);
    for (;;) {
        while (queue.empty() && !stopping && threads <= maxThreads) {
            ++idle;
            wake.wait(lock);
            --idle;
        }
        if (threads > maxThreads || queue.empty()) {
            // A surplus worker after the maximum was lowered, or the pool ends
            // with nothing left to run.
            break;
        }
        std::function<void()> item = std::move(queue.front());
        queue.pop_front();
        ++running;
        lock.unlock();
        RunItem(item);
        item = nullptr; // what the item holds goes before the next one starts
        lock.lock();
        --running;
        ++finishedItems;
        progress.notify_all();
    }
    --threads;
    self->finished = true;
}

void ThreadPool::Impl::Spawn(std::unique_lock<std::mutex>& lock) {
    std::vector<std::thread> ended;
    for (auto it = workers.begin(); it != workers.end();) {
        if (it->finished) {
            ended.push_back(std::move(it->thread));
            it = workers.erase(it);
        } else {
            ++it;
        }
    }
    Worker& worker = workers.emplace_back();
    ++threads;
    worker.thread = std::thread([this, self = &worker] { Run(self); });
    if (!ended.empty()) {
        lock.unlock();
        for (std::thread& thread : ended) {
            thread.join();
        }
        lock.lock();
    }
}

ThreadPool::ThreadPool(ThreadPoolOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->processorCount = options.processorCount > 0 ? options.processorCount : MachineProcessorCount();
    m_impl->maxThreads = options.maxThreads > 0 ? options.maxThreads : m_impl->processorCount;
    m_impl->minThreads = 1;
}

ThreadPool::~ThreadPool() {
    std::list<Impl::Worker> workers;
    {
        std::lock_guard lock(m_impl->mutex);
        // The workers run what is still queued, then end. There is always one
        // when something is queued: the maximum is at least 1, and a lowered
        // maximum leaves that many workers.
        m_impl->stopping = true;
        m_impl->wake.notify_all();
        // The list nodes keep their addresses, so the workers can still mark
        // themselves finished.
        workers.swap(m_impl->workers);
    }
    for (Impl::Worker& worker : workers) {
        worker.thread.join();
    }
}

ThreadPool& ThreadPool::Default() {
    static ThreadPool s_pool;
    return s_pool;
}

int ThreadPool::MachineProcessorCount() noexcept {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

int ThreadPool::ProcessorCount() const noexcept { return m_impl->processorCount; }

int ThreadPool::MinThreads() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->minThreads;
}

int ThreadPool::MaxThreads() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->maxThreads;
}

bool ThreadPool::SetMinThreads(int workerThreads) {
    std::lock_guard lock(m_impl->mutex);
    if (workerThreads < 1 || workerThreads > m_impl->maxThreads) {
        return false;
    }
    m_impl->minThreads = workerThreads;
    return true;
}

bool ThreadPool::SetMaxThreads(int workerThreads) {
    std::unique_lock lock(m_impl->mutex);
    if (workerThreads < m_impl->minThreads) {
        return false;
    }
    m_impl->maxThreads = workerThreads;
    // Idle surplus workers end now; a raised maximum lets queued items that
    // wait for a worker get one.
    m_impl->wake.notify_all();
    while (!m_impl->stopping && m_impl->threads < m_impl->maxThreads &&
           m_impl->queue.size() > static_cast<std::size_t>(m_impl->idle)) {
        m_impl->Spawn(lock);
    }
    return true;
}

bool ThreadPool::QueueUserWorkItem(std::function<void()> workItem) {
    if (!workItem) {
        return false;
    }
    std::unique_lock lock(m_impl->mutex);
    if (m_impl->stopping) {
        return false;
    }
    m_impl->queue.push_back(std::move(workItem));
    // Every queued item that no waiting worker will take gets a worker of its
    // own, up to the maximum.
    if (m_impl->queue.size() > static_cast<std::size_t>(m_impl->idle) && m_impl->threads < m_impl->maxThreads) {
        m_impl->Spawn(lock);
    } else {
        m_impl->wake.notify_one();
    }
    return true;
}

bool ThreadPool::WaitForProgress(double maxSeconds) {
    // Longer bounds are cut to this one (about 31 years), which the clock's
    // nanoseconds still hold.
    constexpr double kLongestWait = 1e9;
    std::unique_lock lock(m_impl->mutex);
    if ((m_impl->queue.empty() && m_impl->running == 0) || !(maxSeconds > 0.0)) {
        return false;
    }
    const std::uint64_t seen = m_impl->finishedItems;
    const auto bound = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min(maxSeconds, kLongestWait)));
    return m_impl->progress.wait_for(lock, bound, [&] { return m_impl->finishedItems != seen; });
}

int ThreadPool::ThreadCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->threads;
}

std::size_t ThreadPool::PendingCount() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->queue.size();
}

} // namespace Engine
