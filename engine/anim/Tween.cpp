/*
 * Advances running tweens and implements the handles callers hold. MakeTween lists a core with a
 * shared runner, which hands it a time delta once a frame; the core turns elapsed time into a loop
 * index and a position, and Render writes the result. A sequence is itself a core whose Render
 * places its steps, so a tween added to one leaves the runner's list. Ending a tween only sets
 * killed or complete, and the runner drops it on its next pass.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/detail/TweenCore.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Object.h"
#include "engine/rx/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Engine {
namespace Detail {
namespace {

// Logs a std::exception instead of letting it out, so one failing callback does not stop the
// frame's other tweens. Exceptions of other types still pass through.
void RunCallback(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// The running tweens, advanced once a frame from the frame timeline.
class TweenRunner {
public:
    void Add(const std::shared_ptr<TweenCore>& tween) {
        EnsureSubscribed();
        tween->createdFrame = Rx::FrameClock::CurrentFrame();
        m_active.push_back(tween);
    }

private:
    // The runtime's timeline drops its subscriptions when it goes; the token
    // the subscription holds then expires, and the next tween subscribes to
    // the timeline bound now.
    void EnsureSubscribed() {
        if (!m_token.expired()) {
            return;
        }
        auto token = std::make_shared<int>(0);
        m_subscription = Rx::FrameClock::Subscribe([this, token] { Pump(); });
        m_token = token;
    }

    void Pump() {
        const long frame = Rx::FrameClock::FrameCount();
        const float delta = Rx::FrameClock::DeltaTime();
        const float unscaledDelta = Rx::FrameClock::UnscaledDeltaTime();
        // Works on a copy, since a callback run by Advance may make tweens, and a push to m_active
        // would invalidate the loop's iterators.
        m_snapshot.assign(m_active.begin(), m_active.end());
        for (const auto& tween : m_snapshot) {
            if (tween->killed || tween->complete || tween->inSequence || tween->createdFrame >= frame) {
                continue;
            }
            if (!tween->TargetsAlive()) {
                tween->killed = true;
                continue;
            }
            tween->Advance(tween->unscaled ? unscaledDelta : delta);
        }
        m_snapshot.clear();
        std::erase_if(m_active, [](const std::shared_ptr<TweenCore>& tween) {
            return tween->killed || tween->complete || tween->inSequence;
        });
    }

    std::vector<std::shared_ptr<TweenCore>> m_active;
    std::vector<std::shared_ptr<TweenCore>> m_snapshot;
    Rx::Disposable m_subscription;
    std::weak_ptr<int> m_token;
};

ProcessGlobal<TweenRunner> s_runner{"Engine::Tweens"};

} // namespace

// A step's endless loops count as one, because the sequence needs a finite length to place what
// follows. Otherwise -1 means no end, which PlaceAt tests with count > 0.
int TweenCore::EffectiveLoops() const noexcept {
    if (loops < 0) {
        return inSequence ? 1 : -1;
    }
    return std::max(loops, 1);
}

float TweenCore::SpanInSequence() const noexcept {
    const int count = loops < 0 ? 1 : std::max(loops, 1);
    return std::max(delay, 0.0f) + CycleDuration() * static_cast<float>(count);
}

void TweenCore::Advance(float delta) {
    if (killed || complete) {
        return;
    }
    advanced = true;
    if (!started) {
        m_delayElapsed += delta;
        if (m_delayElapsed < delay) {
            return;
        }
        // The part of the frame past the delay counts as play time: with a delay of 0.5 and 0.53
        // elapsed, the first position is 0.03.
        delta = m_delayElapsed - std::max(delay, 0.0f);
        started = true;
        OnStart();
    }
    m_elapsed += delta;
    PlaceAt(m_elapsed);
}

void TweenCore::PlaceInSequence(float time) {
    advanced = true;
    const float wait = std::max(delay, 0.0f);
    // Once started, a time inside the delay still renders, at 0, so a sequence playing backwards
    // returns the step to its start.
    if (time < wait && !started) {
        return;
    }
    if (!started) {
        started = true;
        OnStart();
    }
    PlaceAt(std::max(time - wait, 0.0f));
}

// Splits time into whole loops and a remainder. With a cycle of 0.5, a time of 0.7 gives index 1
// and position 0.2; under Yoyo an odd index runs backwards, so 0.3 is rendered. A zero cycle
// returns before the division.
void TweenCore::PlaceAt(float time) {
    const float cycle = CycleDuration();
    const int count = EffectiveLoops();
    if (count > 0 && time >= cycle * static_cast<float>(count)) {
        RenderFinal();
        if (!killed) { // a step's target went, or a callback killed it, on the way
            RunCompletion();
        }
        return;
    }
    if (cycle <= 0.0f) {
        // A zero-length loop for ever: it stays at its end.
        Render(cycle, 0);
        return;
    }
    const float k = std::floor(time / cycle);
    const int index = static_cast<int>(k);
    const float position = std::clamp(time - k * cycle, 0.0f, cycle);
    const bool forward = loopType == LoopType::Restart || index % 2 == 0;
    Render(forward ? position : cycle - position, index);
}

// Ends where the last loop ends: two Yoyo loops have last = 1 and finish at position 0. Endless
// loops, reached through Finish, are treated as one forward loop.
void TweenCore::RenderFinal() {
    const int count = EffectiveLoops();
    const int last = count > 0 ? count - 1 : 0;
    const bool forward = loopType == LoopType::Restart || last % 2 == 0;
    Render(forward ? CycleDuration() : 0.0f, last);
}

// Starts a tween that is still waiting, so its start value is read before the final write. With a
// target gone, it ends as killed and no completion runs.
void TweenCore::Finish() {
    if (killed || complete) {
        return;
    }
    if (TargetsAlive()) {
        if (!started) {
            started = true;
            OnStart();
        }
        RenderFinal();
        if (!killed) {
            RunCompletion();
        }
    }
    killed = !complete;
}

void TweenCore::RunCompletion() {
    if (complete) {
        return;
    }
    complete = true;
    RunCallback(onComplete);
}

ValueTween::ValueTween(Handle<Object> target, bool hasTarget, int count, std::function<Values()> read,
                       std::function<void(const Values&)> write, Values end, float duration)
    : m_target(target), m_hasTarget(hasTarget), m_count(count), m_read(std::move(read)), m_write(std::move(write)),
      m_end(end), m_duration(std::max(duration, 0.0f)) {}

bool ValueTween::TargetsAlive() const noexcept {
    if (!m_hasTarget) {
        return true;
    }
    const Object* object = m_target.Get();
    return object && !object->IsDestroying();
}

void ValueTween::OnStart() {
    if (TargetsAlive()) {
        m_start = m_read();
    }
}

void ValueTween::Render(float position, int /*cycle*/) {
    if (!TargetsAlive()) {
        return;
    }
    // A zero duration takes the end value and avoids the division. The eased factor is not
    // clamped, so an overshooting curve passes the end: from 0 to 10 at 1.1 gives 11.
    const float eased = m_duration > 0.0f ? Evaluate(ease, position / m_duration) : 1.0f;
    Values value = m_start;
    for (int i = 0; i < m_count; ++i) {
        value[i] = m_start[i] == m_end[i] ? m_end[i] : LerpUnclamped(m_start[i], m_end[i], eased);
    }
    m_write(value);
}

void SequenceCore::Add(std::shared_ptr<TweenCore> tween, bool join) {
    if (advanced || killed || complete) {
        throw InvalidOperationException("A sequence takes no more steps once it has started.");
    }
    if (!tween) {
        throw InvalidOperationException("A sequence step needs a tween.");
    }
    if (tween.get() == this || tween->inSequence || tween->advanced || tween->killed || tween->complete) {
        throw InvalidOperationException("A tween joins a sequence before it starts, and only one sequence.");
    }
    // A step of 0.3 appended first starts at 0; a joined one of 0.5 also starts at 0 and stretches
    // the length to 0.5, where the next append starts. The span is read once, here, so set delay
    // and loops before adding.
    const float at = join ? m_lastStart : m_length;
    m_lastStart = at;
    m_length = std::max(m_length, at + tween->SpanInSequence());
    tween->inSequence = true;
    // Weak, because the sequence already owns the step through m_steps and a strong link back
    // would keep both alive.
    tween->parent = weak_from_this();
    m_steps.push_back(Step{at, std::move(tween), {}, false});
}

void SequenceCore::AddInterval(float seconds) {
    if (advanced || killed || complete) {
        throw InvalidOperationException("A sequence takes no more steps once it has started.");
    }
    m_lastStart = m_length;
    m_length += std::max(seconds, 0.0f);
}

void SequenceCore::AddCallback(std::function<void()> callback) {
    if (advanced || killed || complete) {
        throw InvalidOperationException("A sequence takes no more steps once it has started.");
    }
    m_lastStart = m_length;
    m_steps.push_back(Step{m_length, nullptr, std::move(callback), false});
}

bool SequenceCore::TargetsAlive() const noexcept {
    return std::all_of(m_steps.begin(), m_steps.end(),
                       [](const Step& step) { return !step.tween || step.tween->TargetsAlive(); });
}

void SequenceCore::Render(float position, int cycle) {
    const bool forward = loopType == LoopType::Restart || cycle % 2 == 0;
    // A new loop clears complete so the steps can finish again, but leaves started alone, so start
    // values from the first loop are kept. Resetting m_position to -1 lets a callback at 0 run
    // again.
    if (cycle != m_cycle) {
        if (m_cycle >= 0) {
            for (auto& step : m_steps) {
                if (step.tween) {
                    step.tween->complete = false;
                }
            }
        }
        m_cycle = cycle;
        m_position = -1.0f;
    }
    for (auto& step : m_steps) {
        if (step.tween) {
            // A step not yet reached stays untouched, so it reads its start value after earlier
            // steps have written theirs. Once placed, it is written on later renders too, even
            // when its own time is over.
            if (position < step.at && !step.placed) {
                continue;
            }
            if (!step.tween->TargetsAlive()) {
                killed = true;
                return;
            }
            step.placed = true;
            step.tween->PlaceInSequence(std::clamp(position - step.at, 0.0f, step.tween->SpanInSequence()));
        } else if (forward && m_position < step.at && step.at <= position) {
            // Runs when the position crosses it: a move from 0.4 to 0.45 covers a callback at
            // 0.42, and the next pass starts above it.
            RunCallback(step.callback);
        }
        if (killed) {
            return;
        }
    }
    m_position = position;
}

} // namespace Detail

Tween::Tween(std::shared_ptr<Detail::TweenCore> core) : m_core(std::move(core)) {}

Tween MakeTween(std::shared_ptr<Detail::TweenCore> core) {
    Detail::s_runner.Get().Add(core);
    return Tween(std::move(core));
}

// A change while the tween runs applies from the next write. SequenceCore::Render does not use
// ease, so on a sequence it has no effect.
Tween& Tween::SetEase(Ease ease) {
    if (m_core) {
        m_core->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (m_core && !m_core->advanced) {
        m_core->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (m_core && !m_core->advanced) {
        m_core->loops = loops < 0 ? -1 : std::max(loops, 1);
        m_core->loopType = type;
    }
    return *this;
}

// The runner reads this flag on the tweens it advances itself; a step follows the time of its
// sequence.
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (m_core) {
        m_core->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (m_core) {
        m_core->onComplete = std::move(callback);
    }
    return *this;
}

// Climbs to the outermost sequence, the one the runner advances. If that sequence is already gone,
// parent.lock() is null and nothing happens.
void Tween::Kill(bool complete) {
    std::shared_ptr<Detail::TweenCore> root = m_core;
    while (root && root->inSequence) {
        root = root->parent.lock();
    }
    if (!root || root->killed || root->complete) {
        return;
    }
    if (complete) {
        root->Finish();
    } else {
        root->killed = true;
    }
}

bool Tween::IsActive() const noexcept { return m_core && !m_core->killed && !m_core->complete; }

bool Tween::IsComplete() const noexcept { return m_core && m_core->complete; }

float Tween::Duration() const noexcept { return m_core ? m_core->CycleDuration() : 0.0f; }

Sequence::Sequence() : Tween(MakeTween(std::make_shared<Detail::SequenceCore>())) {}

Detail::SequenceCore& Sequence::Core() const { return static_cast<Detail::SequenceCore&>(*m_core); }

Sequence& Sequence::Append(const Tween& tween) {
    Core().Add(tween.m_core, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Core().Add(tween.m_core, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Non-finite seconds become 0 here and negative ones in AddInterval, so the length never
    // shrinks.
    Core().AddInterval(std::isfinite(seconds) ? seconds : 0.0f);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Core().AddCallback(std::move(callback));
    return *this;
}

} // namespace Engine
