#pragma once
// The state of one tween, shared by its handles and the engine's tween list.
// Internal to the anim module.

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::Detail {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // Seconds of one loop.
    virtual float CycleDuration() const noexcept = 0;
    // Whether every object it writes to is still there (not destroyed).
    virtual bool TargetsAlive() const noexcept = 0;

    // Seconds from the start of its delay to its end: delay + loops × cycle,
    // with a loop for ever counting as one (inside a sequence).
    float SpanInSequence() const noexcept;

    // Advances a running tween of the engine's list by `delta` seconds.
    void Advance(float delta);
    // Puts a tween that a sequence runs at `time` seconds from the start of
    // its delay (0 .. SpanInSequence()); runs its completion callback once
    // when time reaches the end.
    void PlaceInSequence(float time);
    // Writes the final value and runs the completion callback (Kill(true)).
    void Finish();

    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;

    bool killed = false;
    bool complete = false;
    bool started = false;  // its delay is over and it has read its start value
    bool advanced = false; // time has been given to it
    bool inSequence = false;
    std::weak_ptr<TweenCore> parent; // the sequence that runs it
    long createdFrame = 0;

protected:
    // Reads the start values from the target(s).
    virtual void OnStart() {}
    // Writes the value at `position` seconds into a loop (0 .. CycleDuration()).
    virtual void Render(float position, int cycle) = 0;
    // Whether the loops have no end.
    bool Forever() const noexcept { return loops < 0; }

private:
    int EffectiveLoops() const noexcept;
    void PlaceAt(float timeAfterDelay);
    void RenderFinal();
    void RunCompletion();
    float m_delayElapsed = 0.0f;
    float m_elapsed = 0.0f;
};

// A tween of up to four floats of one target, read and written through
// functions that hold the target's handle.
class ValueTween final : public TweenCore {
public:
    using Values = std::array<float, 4>;
    ValueTween(Handle<Object> target, bool hasTarget, int count, std::function<Values()> read,
               std::function<void(const Values&)> write, Values end, float duration);

    float CycleDuration() const noexcept override { return m_duration; }
    bool TargetsAlive() const noexcept override;

private:
    void OnStart() override;
    void Render(float position, int cycle) override;

    Handle<Object> m_target;
    bool m_hasTarget;
    int m_count;
    std::function<Values()> m_read;
    std::function<void(const Values&)> m_write;
    Values m_start{};
    Values m_end;
    float m_duration;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Step {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween; // or
        std::function<void()> callback;   // a callback at `at`
        bool placed = false;              // the tween has been put at a time
    };

    void Add(std::shared_ptr<TweenCore> tween, bool join);
    void AddInterval(float seconds);
    void AddCallback(std::function<void()> callback);

    float CycleDuration() const noexcept override { return m_length; }
    bool TargetsAlive() const noexcept override;

private:
    void Render(float position, int cycle) override;

    std::vector<Step> m_steps;
    float m_length = 0.0f;
    float m_lastStart = 0.0f; // where the step appended last starts
    float m_position = -1.0f; // where the last Render left it in its loop
    int m_cycle = -1;
};

} // namespace Engine::Detail

namespace Engine {
// Registers a new tween with the engine's running tweens and hands out its handle.
Tween MakeTween(std::shared_ptr<Detail::TweenCore> core);
} // namespace Engine
