/*
 * Forwards static calls to one process-wide timeline pointer: reads fall back to fixed values when
 * it is null, while Subscribe goes through Require and throws.
 */
#include "engine/rx/FrameClock.h"

#include "engine/base/Exceptions.h"
#include "engine/rx/FrameTimeline.h"

#include <string>
#include <utility>

namespace Rx {

namespace {

// Destroying a timeline clears this only if it is still the bound one, so a replacement bound
// earlier stays in place.
FrameTimeline* s_timeline = nullptr;

} // namespace

void FrameClock::Bind(FrameTimeline* timeline) noexcept { s_timeline = timeline; }
FrameTimeline* FrameClock::Bound() noexcept { return s_timeline; }

FrameTimeline& FrameClock::Require(const char* what) {
    if (s_timeline == nullptr) {
        // The text starts with what, so pass a phrase that reads as the subject of "needs a frame
        // timeline".
        throw Engine::InvalidOperationException(
            std::string(what) +
            " needs a frame timeline, and none is bound: run an Engine::Runtime (which binds its own) or bind one "
            "with Rx::FrameClock::Bind.");
    }
    return *s_timeline;
}

long FrameClock::FrameCount() { return s_timeline ? s_timeline->FrameCount() : 0; }
// The fallback is 1, not 0, because between Pumps the current frame is FrameCount() + 1, here 0 +
// 1.
long FrameClock::CurrentFrame() { return s_timeline ? s_timeline->CurrentFrame() : 1; }
double FrameClock::Time() { return s_timeline ? s_timeline->Time() : 0.0; }
double FrameClock::UnscaledTime() { return s_timeline ? s_timeline->UnscaledTime() : 0.0; }
float FrameClock::DeltaTime() { return s_timeline ? s_timeline->DeltaTime() : 0.0f; }
float FrameClock::UnscaledDeltaTime() { return s_timeline ? s_timeline->UnscaledDeltaTime() : 0.0f; }

Disposable FrameClock::Subscribe(std::function<void()> onFrame) {
    return Require("Rx::FrameClock::Subscribe").Subscribe(std::move(onFrame));
}

} // namespace Rx
