#pragma once
// The frame state behind the frame-driven streams: the frames pumped so far,
// their scaled and unscaled time, the latest deltas, and the frame
// subscriptions.
//
// Its owner pumps it once per frame. The engine runtime owns one for its life,
// binds it to Rx::FrameClock and pumps it after the updates and the routines
// (see Engine::Runtime); a test of the streams owns one, binds it and pumps it
// by hand. Destroying a timeline drops every pending subscription without
// calling it (the handles then do nothing) and unbinds it from FrameClock when
// it is the bound one. Main thread only.

#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SubscriptionList.h"

#include <functional>

namespace Rx {

namespace detail {

// A subscription to the frames of a timeline, called at each Pump.
class FrameNode : public SubscriptionNode {
public:
    virtual void OnFrame() = 0;
};

} // namespace detail

class FrameTimeline {
public:
    FrameTimeline();
    ~FrameTimeline();
    FrameTimeline(const FrameTimeline&) = delete;
    FrameTimeline& operator=(const FrameTimeline&) = delete;

    // Ends a frame: counts it, adds its deltas to the times, then calls the
    // subscriptions made before this Pump began, in subscription order.
    void Pump(float deltaTime, float unscaledDeltaTime);

    // Pumps so far.
    long FrameCount() const noexcept { return m_frameCount; }
    // The frame in progress: during a Pump, the one it ends (FrameCount());
    // between Pumps, the one the next Pump will end (FrameCount() + 1).
    long CurrentFrame() const noexcept { return m_pumping ? m_frameCount : m_frameCount + 1; }
    // Seconds pumped so far, scaled and unscaled.
    double Time() const noexcept { return m_time; }
    double UnscaledTime() const noexcept { return m_unscaledTime; }
    // The deltas of the latest Pump (0 before the first).
    float DeltaTime() const noexcept { return m_deltaTime; }
    float UnscaledDeltaTime() const noexcept { return m_unscaledDeltaTime; }

    // Calls onFrame once per Pump until the handle is disposed or the timeline
    // is destroyed. A subscription made during a Pump is first called by the
    // next one. A callback that throws is detached and its error logged; it
    // never unwinds through Pump.
    Disposable Subscribe(std::function<void()> onFrame);
    // The same for a subscription node made with new: the timeline and the
    // returned handle share it, and OnFrame stands for the callback.
    Disposable Subscribe(detail::FrameNode* node);

    // Subscriptions attached now.
    std::size_t SubscriptionCount() const noexcept { return m_subscriptions.Count(); }

private:
    class Frames final : public detail::SubscriptionList {
    public:
        Frames() noexcept;
        void Pump() noexcept;
    };

    // A Pump walks the subscriptions attached when it began.
    Frames m_subscriptions;
    long m_frameCount = 0;
    double m_time = 0;
    double m_unscaledTime = 0;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    bool m_pumping = false;
};

} // namespace Rx
