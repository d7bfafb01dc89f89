#pragma once
// Runs queued work items one after another: the highest priority first, the
// oldest first within one priority. A new item starts only once the running one
// reports Done, at most one a frame when driven by AutoUpdate.
//
// Main thread only.

#include "src/App/PriorityQueue.h"

#include "engine/rx/Disposable.h"

#include <memory>
#include <optional>

namespace Quarn::Common {

class SequentialExecutor {
public:
    class IExecution {
    public:
        virtual ~IExecution() = default;
        virtual bool Done() const = 0;
        virtual void Execute() = 0;
    };

    SequentialExecutor() = default;
    ~SequentialExecutor();
    SequentialExecutor(const SequentialExecutor&) = delete;
    SequentialExecutor& operator=(const SequentialExecutor&) = delete;

    void Register(std::shared_ptr<IExecution> item, int priority);
    // Runs the update step every frame from now on (once; not again after End).
    void AutoUpdate();
    // The update step: when nothing runs or the running item is done, starts the next.
    void Update();
    bool Done() const;
    // Empties the queue; the running item is left as it is.
    void CancelAll();
    // CancelAll and stop the per-frame updates for good.
    void End();

    const std::shared_ptr<IExecution>& NowExecution() const noexcept { return _nowExecution; }

private:
    PriorityQueue<std::shared_ptr<IExecution>> _executions;
    std::shared_ptr<IExecution> _nowExecution;
    std::optional<Rx::Disposable> _updateDisposer;
    bool _ended = false;
};

} // namespace Quarn::Common
