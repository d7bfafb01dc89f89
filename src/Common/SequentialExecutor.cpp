/*
 * Keeps a priority queue and one current item, which Update replaces when it has finished. Update
 * can be called by hand or be driven by the frame clock through AutoUpdate.
 */
#include "src/Common/SequentialExecutor.h"

#include "engine/rx/FrameClock.h"

#include <utility>

namespace Quarn::Common {

SequentialExecutor::~SequentialExecutor() {
    // The frame subscription captures this, so it must not outlive the executor.
    if (_updateDisposer) {
        _updateDisposer->Dispose();
    }
}

void SequentialExecutor::Register(std::shared_ptr<IExecution> item, int priority) {
    _executions.Enqueue(priority, std::move(item));
}

void SequentialExecutor::AutoUpdate() {
    if (_updateDisposer || _ended) {
        return;
    }
    _updateDisposer.emplace(Rx::FrameClock::Subscribe([this] { Update(); }));
}

void SequentialExecutor::Update() {
    if (_nowExecution && !_nowExecution->Done()) {
        return;
    }
    _nowExecution.reset();
    if (_executions.Count() == 0) {
        return;
    }
    _nowExecution = _executions.Dequeue();
    if (_nowExecution) {
        _nowExecution->Execute();
    }
}

// A finished item still counts until the next Update releases it, so this can turn true one step
// late.
bool SequentialExecutor::Done() const { return !_nowExecution && _executions.Count() == 0; }

void SequentialExecutor::CancelAll() { _executions.Clear(); }

void SequentialExecutor::End() {
    CancelAll();
    if (_updateDisposer) {
        _updateDisposer->Dispose();
    }
    _ended = true;
}

} // namespace Quarn::Common
