#pragma once
// The static access to the frame timeline behind the frame-driven streams
// (timers, intervals, the every-frame stream, value watches, throttling).
//
// The state itself is a FrameTimeline, owned and pumped by someone else: the
// engine runtime binds its own for its life, so the frame state lives and dies
// with the runtime (see Engine::Runtime); a test of the streams binds one of
// its own and pumps it by hand. Main thread only.
//
// With no timeline bound, Subscribe (and with it every frame source) throws
// Engine::InvalidOperationException: a subscription would never be called.
// The reads answer as a timeline that has never been pumped (FrameCount() 0,
// CurrentFrame() 1, times and deltas 0), which is what is true of the frames
// no runtime runs; so ThrottleFirst without a timeline passes its first value
// and nothing after.
//
// The frame sources of Observable<> (Timer, Interval, TimerFrame, EveryUpdate,
// ObserveEveryValueChanged) count the frames after the one they were made in:
// made during frame N, before or inside the Pump that ends it, they first act
// at the Pump of frame N + 1. So a timer measures from the current frame's
// time, as a routine's wait does, and a one-frame timer fires in the next
// frame, after that frame's Start and Update calls. Each stays with the
// timeline it was subscribed on, and ends, silently, when that one is
// destroyed.

#include "engine/rx/Disposable.h"

#include <functional>

namespace Rx {

class FrameTimeline;

class FrameClock {
public:
    // Binds the timeline the static functions act on, in place of whatever was
    // bound; nullptr unbinds. Not owned: a timeline unbinds itself when destroyed.
    static void Bind(FrameTimeline* timeline) noexcept;
    static FrameTimeline* Bound() noexcept;
    // The bound timeline; throws Engine::InvalidOperationException naming
    // `what` when none is bound.
    static FrameTimeline& Require(const char* what);

    // The bound timeline's (see FrameTimeline), or a never-pumped one's.
    static long FrameCount();
    static long CurrentFrame();
    static double Time();
    static double UnscaledTime();
    static float DeltaTime();
    static float UnscaledDeltaTime();

    // FrameTimeline::Subscribe on the bound timeline; throws
    // Engine::InvalidOperationException when none is bound.
    static Disposable Subscribe(std::function<void()> onFrame);
};

} // namespace Rx
