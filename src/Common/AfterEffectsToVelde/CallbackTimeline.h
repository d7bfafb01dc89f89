#pragma once
// The frame callbacks an animation instance fires while it advances, and a
// stand-alone clock that plays such a timeline on its own.

#include "src/Common/AfterEffectsToVelde/EventTimeline.h"

#include <functional>
#include <memory>

namespace AfterEffectsToVelde {

class CallbackTimeline final : public EventTimeline<std::function<void()>> {
public:
    using Callback = std::function<void()>;

    explicit CallbackTimeline(bool loop = false) : EventTimeline(loop) {}

    CallbackTimeline& Add(int frame, Callback callback) {
        EventTimeline::Add(frame, std::move(callback));
        return *this;
    }

    // Calls, in frame order, the callbacks at frames t with prevFrame <= t <
    // currentFrame (never looped), skipping empty ones.
    void Execute(float prevFrame, float currentFrame);
};

class CallbackTimelinePlayer final {
public:
    // Plays `timeline`, which stays the caller's: Add does not reach it.
    CallbackTimelinePlayer(std::shared_ptr<CallbackTimeline> timeline, float frameRate);
    // Plays a timeline of its own.
    CallbackTimelinePlayer(bool loop, float frameRate);

    // Adds to the player's own timeline; on a timeline it was given, nothing.
    CallbackTimelinePlayer& Add(int frame, CallbackTimeline::Callback callback);

    void SetFrame(float frame) noexcept { _prevFrame = frame; }
    float frame() const noexcept { return _prevFrame; }

    // Moves the clock by frameRate x deltaTime (seconds), firing what it passes.
    void UpdatePerFrame(float deltaTime);

    void Dispose() noexcept { _timeline.reset(); }
    bool IsDisposed() const noexcept { return !_timeline; }

private:
    std::shared_ptr<CallbackTimeline> _timeline;
    float _prevFrame = 0.0f;
    float _frameRate = 0.0f;
    bool _timelineIsMine = false;
};

} // namespace AfterEffectsToVelde
