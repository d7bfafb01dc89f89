#pragma once
// Tweens: a value of an engine object moved from where it is to an end value
// over a duration, along an easing curve, driven by the frame loop.
//
//   Engine::Tweens::Scale(window, Vector3{1, 1, 1}, 0.2f)
//       .SetEase(Engine::Ease::OutBack)
//       .OnComplete([this] { FinishOpenAnimation(); });
//
//   Engine::Sequence sequence;
//   sequence.Append(Tweens::LocalMove(icon, {0, 40}, 0.3f))
//       .Join(Tweens::Fade(group, 0.0f, 0.3f))
//       .AppendInterval(0.5f)
//       .AppendCallback([] { ... });
//
// Timing: every tween advances in the frame's timers-and-tweens step
// (Engine::Runtime, step 7), by the frame's scaled delta, or its unscaled one
// after SetUnscaledTime(). A tween made during frame N first advances in frame
// N + 1, so its duration is measured from frame N's time, as a routine's wait
// is. After its delay it reads its start value from the target (so a tween
// appended to a sequence starts where the steps before it left the target),
// then writes the eased value every frame. On its last frame it writes exactly
// its end value (or its start value, after an even number of yoyo legs), then
// runs its completion callback once.
//
// Lifetime: the engine keeps every running tween; a Tween is a handle that
// copies share, and dropping it changes nothing. A tween ends with its target:
// once the target is destroyed (marked by Destroy or deleted), the tween is
// killed without writing to it again and without its completion callback, and
// a sequence ends with the target of any of its steps. A tween put into a
// sequence belongs to it: the sequence runs it, and its own delay and loops
// (forever counting as once) are part of the sequence's time line.
//
// Main thread only. Making a tween needs a live runtime (its frame timeline);
// without one it throws Engine::InvalidOperationException.

#include "engine/anim/Ease.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <functional>
#include <memory>

namespace Engine {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;

namespace Detail {
class TweenCore;
class SequenceCore;
} // namespace Detail

enum class LoopType {
    // Each loop starts again from the start value.
    Restart,
    // Every other loop runs backwards, from the end value to the start value.
    Yoyo,
};

class Tween {
public:
    // A null tween: every call on it does nothing.
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before the first loop; 0 by default. Negative counts as 0.
    Tween& SetDelay(float seconds);
    // How many times it plays: 1 by default, -1 (any negative) for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advances by the unscaled frame time (a paused game keeps animating it).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Run once when the tween completes, after its last write; replaces an
    // earlier one. Not run when the tween is killed without completing or
    // ends with its target.
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween now. With complete it first writes its final value and
    // runs its completion callback (unless its target is gone). Killing a
    // tween that has ended does nothing; killing a step of a sequence kills
    // the sequence.
    void Kill(bool complete = false);

    // Neither completed nor killed.
    bool IsActive() const noexcept;
    bool IsComplete() const noexcept;
    // Seconds of one loop, without the delay.
    float Duration() const noexcept;

    explicit operator bool() const noexcept { return static_cast<bool>(m_core); }

protected:
    explicit Tween(std::shared_ptr<Detail::TweenCore> core);
    std::shared_ptr<Detail::TweenCore> m_core;

    friend class Sequence;
    friend Tween MakeTween(std::shared_ptr<Detail::TweenCore> core);
};

// Steps in a time line: Append puts a tween (or an interval, or a callback)
// after everything so far; Join starts a tween together with the step
// appended last. It completes once, when its last step ends.
class Sequence final : public Tween {
public:
    // A new, empty sequence, running from the next frame.
    Sequence();

    // Throws InvalidOperationException for a null tween, one already in a
    // sequence, one that has started or ended, or the sequence itself; and
    // when called once the sequence has started.
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    Detail::SequenceCore& Core() const;
};

// The tweens of engine values. Each reads its start value when it starts and
// writes through the handle, so it never reaches an object that is gone.
namespace Tweens {

Tween LocalMove(const Handle<Transform>& target, Vector3 end, float duration);
Tween LocalRotate(const Handle<Transform>& target, Vector3 endEulerAngles, float duration);
Tween Scale(const Handle<Transform>& target, Vector3 end, float duration);
Tween Scale(const Handle<Transform>& target, float end, float duration);
Tween ScaleX(const Handle<Transform>& target, float end, float duration);
Tween ScaleY(const Handle<Transform>& target, float end, float duration);
Tween ScaleZ(const Handle<Transform>& target, float end, float duration);
Tween AnchorPos(const Handle<RectTransform>& target, Vector2 end, float duration);
// A canvas group's alpha.
Tween Fade(const Handle<CanvasGroup>& target, float end, float duration);
// A graphic's colour alpha, its red, green and blue kept.
Tween Fade(const Handle<Graphic>& target, float end, float duration);
// A graphic's whole colour.
Tween Tint(const Handle<Graphic>& target, Color end, float duration);
// Any float through a getter and a setter. With a target the tween ends with
// it; without one the caller keeps what the functions reach alive (or kills
// the tween first).
Tween Float(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
            const Handle<Object>& target = nullptr);

} // namespace Tweens

} // namespace Engine
