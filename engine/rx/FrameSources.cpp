// The frame-driven stream factories of Observable<>.

#include "engine/rx/FrameTimeline.h"
#include "engine/rx/Observable.h"

#include <cmath>
#include <memory>
#include <utility>

namespace Rx {

namespace {

// One subscriber of a frame source, on the timeline it subscribed on. It is
// itself the timeline's subscription, so a subscriber is one heap block.
class FrameTask : public detail::FrameNode {
public:
    FrameTask(const Observer<long>& o, const FrameTimeline& frames)
        : observer(o), timeline(&frames), madeInFrame(frames.CurrentFrame()) {}

    // False at the Pump that ends the frame the subscription was made in.
    bool Due() const { return timeline->FrameCount() > madeInFrame; }

    float Delta(bool ignoreTimeScale) const {
        return ignoreTimeScale ? timeline->UnscaledDeltaTime() : timeline->DeltaTime();
    }

    // Ends the subscription; the observer stays until the Pump is over.
    void Stop() { Detach(); }

    void Emit(long value) {
        if (std::exception_ptr error = detail::TryNext(observer, value)) {
            Stop();
            detail::DeliverError(observer, std::move(error));
        }
    }

    void EmitLast(long value) {
        Stop();
        if (std::exception_ptr error = detail::TryNext(observer, value)) {
            detail::DeliverError(observer, std::move(error));
        } else {
            detail::DeliverCompleted(observer);
        }
    }

    Observer<long> observer;
    // Read only from the timeline's own Pump, so it is alive whenever it is read.
    const FrameTimeline* timeline;
    long madeInFrame;

private:
    void ReleaseTarget() noexcept override { Observer<long> released = std::move(observer); }
};

// Runs step(task) at every Pump of the frames after the one it was subscribed
// in, while subscribed; each subscriber gets its own copy of step, and with it
// its own counters.
template <class Step>
class SteppedFrameTask final : public FrameTask {
public:
    SteppedFrameTask(const Observer<long>& o, const FrameTimeline& frames, const Step& step)
        : FrameTask(o, frames), m_step(step) {}
    void OnFrame() override {
        if (Due()) {
            m_step(*this);
        }
    }

private:
    Step m_step;
};

template <class Step>
Observable<long> FrameSource(Step step) {
    return detail::MakeObservable<long>([step](const Observer<long>& observer) {
        FrameTimeline& timeline = FrameClock::Require("A frame source (Timer, Interval, TimerFrame, EveryUpdate)");
        return timeline.Subscribe(new SteppedFrameTask<Step>(observer, timeline, step));
    });
}

// Zero for a negative or missing duration: such a timer fires at the next Pump.
double Duration(double seconds) { return seconds > 0 ? seconds : 0; }

} // namespace

Observable<long> Observable<void>::Timer(double seconds, bool ignoreTimeScale) {
    return FrameSource([elapsed = 0.0, due = Duration(seconds), ignoreTimeScale](FrameTask& task) mutable {
        elapsed += task.Delta(ignoreTimeScale);
        if (elapsed >= due - detail::kTimeTolerance) {
            task.EmitLast(0);
        }
    });
}

Observable<long> Observable<void>::Interval(double seconds, bool ignoreTimeScale) {
    return FrameSource(
        [elapsed = 0.0, count = 0L, period = Duration(seconds), ignoreTimeScale](FrameTask& task) mutable {
            elapsed += task.Delta(ignoreTimeScale);
            if (elapsed < period - detail::kTimeTolerance) {
                return;
            }
            elapsed -= period;
            // Periods that a long frame skipped over are dropped; the phase is kept.
            if (period == 0 || elapsed < 0) {
                elapsed = 0;
            } else if (elapsed >= period) {
                elapsed = std::fmod(elapsed, period);
            }
            task.Emit(count++);
        });
}

Observable<long> Observable<void>::TimerFrame(int frames) {
    return FrameSource([count = 0, frames](FrameTask& task) mutable {
        if (++count >= frames) {
            task.EmitLast(0);
        }
    });
}

Observable<long> Observable<void>::EveryUpdate() {
    // Nothing of a subscriber lives in the stream itself, so one serves all.
    static const Observable<long> everyUpdate =
        FrameSource([](FrameTask& task) { task.Emit(task.timeline->FrameCount()); });
    return everyUpdate;
}

} // namespace Rx
