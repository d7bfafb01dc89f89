/*
 * Builds the ready-made tweens by pairing a read and a write function for one property with its
 * end value, packed into four floats. Make wraps them in a ValueTween and registers it; the read
 * runs when the tween starts, the write at each render. The functions hold their own copy of the
 * handle, because the parameter reference ends with the call, and they dereference it unchecked,
 * relying on ValueTween to test the target first.
 */
#include "engine/anim/Tween.h"
#include "engine/anim/detail/TweenCore.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <utility>

namespace Engine::Tweens {
namespace {

using Values = Detail::ValueTween::Values;

// Only the first count floats are interpolated. The rest reach write as read returned them, so the
// builders fill unused slots with 0 and their writers ignore them.
Tween Make(const Handle<Object>& target, bool hasTarget, int count, std::function<Values()> read,
           std::function<void(const Values&)> write, Values end, float duration) {
    return MakeTween(std::make_shared<Detail::ValueTween>(target, hasTarget, count, std::move(read), std::move(write),
                                                          end, duration));
}

Values Of(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }

Vector3 Vector3Of(const Values& v) { return {v[0], v[1], v[2]}; }

// One axis of the local scale; the other two are read anew at each write, so
// tweens of different axes run side by side.
Tween ScaleAxis(const Handle<Transform>& target, int axis, float end, float duration) {
    // The axis value travels in slot 0 whichever axis is chosen; the axis index matters only
    // inside the two functions.
    Values endValues{};
    endValues[0] = end;
    return Make(
        target, true, 1,
        [target, axis] {
            const Vector3 s = target->localScale();
            return Values{axis == 0 ? s.x : axis == 1 ? s.y : s.z, 0.0f, 0.0f, 0.0f};
        },
        [target, axis](const Values& v) {
            Vector3 s = target->localScale();
            (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v[0];
            target->SetLocalScale(s);
        },
        endValues, duration);
}

} // namespace

Tween LocalMove(const Handle<Transform>& target, Vector3 end, float duration) {
    return Make(
        target, true, 3, [target] { return Of(target->localPosition()); },
        [target](const Values& v) { target->SetLocalPosition(Vector3Of(v)); }, Of(end), duration);
}

// The three angles are interpolated as plain numbers, with no search for the shorter way round: a
// start read as 350 and an end of 10 turns back through 180.
Tween LocalRotate(const Handle<Transform>& target, Vector3 endEulerAngles, float duration) {
    return Make(
        target, true, 3, [target] { return Of(target->localEulerAngles()); },
        [target](const Values& v) { target->SetLocalEulerAngles(Vector3Of(v)); }, Of(endEulerAngles), duration);
}

Tween Scale(const Handle<Transform>& target, Vector3 end, float duration) {
    return Make(
        target, true, 3, [target] { return Of(target->localScale()); },
        [target](const Values& v) { target->SetLocalScale(Vector3Of(v)); }, Of(end), duration);
}

Tween Scale(const Handle<Transform>& target, float end, float duration) {
    return Scale(target, Vector3{end, end, end}, duration);
}

Tween ScaleX(const Handle<Transform>& target, float end, float duration) { return ScaleAxis(target, 0, end, duration); }

Tween ScaleY(const Handle<Transform>& target, float end, float duration) { return ScaleAxis(target, 1, end, duration); }

Tween ScaleZ(const Handle<Transform>& target, float end, float duration) { return ScaleAxis(target, 2, end, duration); }

Tween AnchorPos(const Handle<RectTransform>& target, Vector2 end, float duration) {
    return Make(
        target, true, 2,
        [target] {
            const Vector2 p = target->anchoredPosition();
            return Values{p.x, p.y, 0.0f, 0.0f};
        },
        [target](const Values& v) {
            target->SetAnchoredPosition({v[0], v[1]});
        },
        Values{end.x, end.y, 0.0f, 0.0f}, duration);
}

// The alpha is passed on unclamped, so an easing curve that overshoots hands SetAlpha values
// outside the range between start and end.
Tween Fade(const Handle<CanvasGroup>& target, float end, float duration) {
    return Make(
        target, true, 1,
        [target] {
            return Values{target->alpha(), 0.0f, 0.0f, 0.0f};
        },
        [target](const Values& v) { target->SetAlpha(v[0]); }, Values{end, 0.0f, 0.0f, 0.0f}, duration);
}

Tween Fade(const Handle<Graphic>& target, float end, float duration) {
    return Make(
        target, true, 1,
        [target] {
            return Values{target->color().a, 0.0f, 0.0f, 0.0f};
        },
        [target](const Values& v) {
            // Reads the colour anew at each write, so a change made to red, green or blue while
            // the fade runs is kept.
            Color color = target->color();
            color.a = v[0];
            target->SetColor(color);
        },
        Values{end, 0.0f, 0.0f, 0.0f}, duration);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic competes with it
// and the later write in a frame wins.
Tween Tint(const Handle<Graphic>& target, Color end, float duration) {
    return Make(
        target, true, 4,
        [target] {
            const Color c = target->color();
            return Values{c.r, c.g, c.b, c.a};
        },
        [target](const Values& v) {
            target->SetColor(Color{v[0], v[1], v[2], v[3]});
        },
        Values{end.r, end.g, end.b, end.a}, duration);
}

Tween Float(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
            const Handle<Object>& target) {
    // The handle's generation decides, not whether the object is alive. With 0 the tween counts as
    // having no target, so TargetsAlive stays true and only completion or a Kill ends it, directly
    // or through its sequence.
    const bool hasTarget = target.Generation() != 0;
    return Make(
        target, hasTarget, 1,
        [getter = std::move(getter)] {
            return Values{getter(), 0.0f, 0.0f, 0.0f};
        },
        [setter = std::move(setter)](const Values& v) { setter(v[0]); }, Values{end, 0.0f, 0.0f, 0.0f}, duration);
}

} // namespace Engine::Tweens
