/*
 * Plays a list of entries on one shared clock. The builder methods read the target's current value
 * as the start, pick an easing and hand the entry to Tween, which stores it and enables the
 * component. LateUpdate then counts down the delay, advances time, passes the fraction v to each
 * entry and decides at the end of a leg whether to finish, loop or turn round. Finish disables the
 * component, so no frame is played until another entry is added or it is enabled again. Add should
 * come before the builders, because it clears the entry list.
 */
#include "src/Common/Tween/MyTween.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// An empty std::function throws when called, so an omitted easing is replaced here, before the
// entry is stored.
MyTween::Easing OrDefault(MyTween::Easing easing, float (*fallback)(float, float, float)) {
    if (easing) {
        return easing;
    }
    return fallback;
}

bool IsNumber(Engine::MemberKind kind) {
    return kind == Engine::MemberKind::Single || kind == Engine::MemberKind::Int32 ||
           kind == Engine::MemberKind::Double;
}

// The default branch is right only for Single; ConvertEnd checks IsNumber before it calls this.
double AsDouble(const Engine::MemberValue& value) {
    switch (value.kind) {
    case Engine::MemberKind::Int32:
        return value.i;
    case Engine::MemberKind::Double:
        return value.d;
    default:
        return value.f[0];
    }
}

[[noreturn]] void ThrowTypeMismatch(const Engine::MemberValue& start, const Engine::MemberValue& end) {
    throw std::invalid_argument("MyTween Error: start=" + std::string(start.fullName) +
                                " not same type end=" + std::string(end.fullName));
}

// `end` converted to the kind of `start`, as a standard numeric conversion does
// (fractions round half to even into an integer).
Engine::MemberValue ConvertEnd(const Engine::MemberValue& start, const Engine::MemberValue& end) {
    // Equal types need no conversion, which is also the one way a vector or colour end is
    // accepted.
    if (end.typeName == start.typeName) {
        if (start.kind == Engine::MemberKind::Other) {
            ThrowTypeMismatch(start, end); // no way to play it
        }
        return end;
    }
    if (!IsNumber(end.kind)) {
        ThrowTypeMismatch(start, end);
    }
    // Double holds every int32 and float exactly, so nothing is lost before the final conversion.
    // An end of 2.5 for an Int32 start becomes 2, and 3.5 becomes 4.
    const double number = AsDouble(end);
    switch (start.kind) {
    case Engine::MemberKind::Single:
        return Engine::MemberCodec<float>::Encode(static_cast<float>(number));
    case Engine::MemberKind::Double:
        return Engine::MemberCodec<double>::Encode(number);
    case Engine::MemberKind::Int32: {
        const double rounded = std::nearbyint(number); // to nearest, ties to even
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too; casting such a value to int32 would be undefined.
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
            throw std::invalid_argument("MyTween Error: end=" + std::to_string(number) + " out of the range of " +
                                        std::string(start.fullName));
        }
        return Engine::MemberCodec<std::int32_t>::Encode(static_cast<std::int32_t>(rounded));
    }
    // The end is a number but the start is not, for example a number given for a vector member.
    default:
        ThrowTypeMismatch(start, end);
    }
}

} // namespace

// Linear, with v clamped to 0..1 here; the other easings use v as given.
float MyTween::EaseLiner(float start, float end, float v) {
    const float t = std::clamp(v, 0.0f, 1.0f);
    return start + (end - start) * t;
}

float MyTween::EaseExpoIn(float start, float end, float v) {
    // Starts slowly: at v = 0.5 only 2^-5 = 0.03125 of the way is covered.
    return start + (end - start) * std::pow(2.0f, 10.0f * (v - 1.0f));
}

float MyTween::EaseExpoOut(float start, float end, float v) {
    // Starts fast: at v = 0.5 already 1 - 2^-5 = 0.96875 of the way is covered.
    return start + (end - start) * (1.0f - std::pow(2.0f, -10.0f * v));
}

float MyTween::EaseBackIn(float start, float end, float v) {
    // Backs away from the end value first: the factor is negative until v is about 0.63, and at v
    // = 0.5 it is about -0.088. Targets must accept values outside start..end.
    return start + (end - start) * v * v * (2.70158f * v - 1.70158f);
}

float MyTween::EaseBackOut(float start, float end, float v) {
    // Overshoots before settling: u falls from 1 to 0, and at v = 0.5 the factor is about 1.063.
    const float u = 1.0f - v;
    return start + (end - start) * (1.0f - u * u * (2.50158f * u - 1.50158f));
}

float MyTween::EaseBounceOut(float start, float end, float v) {
    float b;
    // Four parabolas that each meet the next at a factor of 1. The first reaches 1 at v = 1 /
    // 2.75, as 7.5625 is 2.75 squared; the later ones dip to 0.75, 0.9375 and 0.984375 at their
    // middles.
    if (v < 1.0f / 2.75f) {
        b = 7.5625f * v * v;
    } else if (v < 2.0f / 2.75f) {
        const float t = v - 0.54545456f;
        b = 7.5625f * t * t + 0.75f;
    } else if (static_cast<double>(v) < 2.5 / 2.75) {
        const float t = v - 0.8181818f;
        b = 7.5625f * t * t + 0.9375f;
    } else {
        const float t = v - 0.95454544f;
        b = 7.5625f * t * t + 0.984375f;
    }
    return start + (end - start) * b;
}

float MyTween::EaseOutCirc(float start, float end, float v) {
    // A quarter circle: t runs from -1 to 0, so v = 0.5 gives sqrt(0.75), about 0.866. Outside
    // 0..2 the root would be NaN.
    const float t = v - 1.0f;
    return start + (end - start) * std::sqrt(1.0f - t * t);
}

// The first quarter of a sine wave; v = 0.5 gives about 0.707.
float MyTween::EaseOutSine(float start, float end, float v) { return start + (end - start) * std::sin(v * 1.5707964f); }

Engine::Handle<MyTween> MyTween::Add(const Engine::Handle<Engine::GameObject>& go, float duration, float delay,
                                     Loop loop) {
    // The component is reused, so a new tween on the same object replaces one still playing. The
    // old one's OnFinish is not run here; it stays set and runs when the new tween finishes,
    // unless replaced.
    Engine::Handle<MyTween> tween = go->GetComponent<MyTween>();
    if (!tween) {
        tween = go->AddComponent<MyTween>();
    }
    tween->time = 0.0f;
    tween->duration = duration;
    tween->delay = delay;
    tween->loop = loop;
    tween->inverse = false;
    tween->infos.clear();
    return tween;
}

Engine::Handle<MyTween> MyTween::Move(const Engine::Handle<Engine::GameObject>& go, Engine::Vector3 pos, float duration,
                                      float delay) {
    auto tween = Add(go, duration, delay, Loop::ONCE);
    tween->Move(pos, {});
    return tween;
}

Engine::Handle<MyTween> MyTween::Rotate(const Engine::Handle<Engine::GameObject>& go, Engine::Vector3 rot,
                                        float duration, float delay) {
    auto tween = Add(go, duration, delay, Loop::ONCE);
    tween->Rotate(rot, {});
    return tween;
}

Engine::Handle<MyTween> MyTween::Rotate(const Engine::Handle<Engine::GameObject>& go, float angle, float time) {
    // The end is a full set of angles, so x and y are turned to 0 as well.
    return Rotate(go, Engine::Vector3{0.0f, 0.0f, angle}, time, 0.0f);
}

MyTween& MyTween::Move(Engine::Vector3 pos, Easing easing) {
    auto info = std::make_unique<TweenInfoMove>();
    info->ownerT = transform();
    // The start is taken now, not when the delay ends; a position changed during the delay is
    // overwritten by the first played frame.
    info->sv3 = transform()->localPosition();
    info->ev3 = pos;
    info->easing = OrDefault(std::move(easing), &EaseExpoOut);
    return Tween(std::move(info));
}

MyTween& MyTween::Move2D(Engine::Vector2 pos, Easing easing) {
    auto info = std::make_unique<TweenInfoMove2D>();
    info->ownerT = Engine::HandleCast<Engine::RectTransform>(transform());
    info->sv2 = info->ownerT->anchoredPosition();
    info->ev2 = pos;
    info->easing = OrDefault(std::move(easing), &EaseExpoOut);
    return Tween(std::move(info));
}

MyTween& MyTween::Rotate(Engine::Vector3 rot, Easing easing) {
    auto info = std::make_unique<TweenInfoRotate>();
    info->ownerT = transform();
    // Each angle is eased as a plain number, not along the shortest turn: from 350 to 10 it runs
    // down through 340 degrees.
    info->sv3 = transform()->localEulerAngles();
    info->ev3 = rot;
    info->easing = OrDefault(std::move(easing), &EaseExpoOut);
    return Tween(std::move(info));
}

MyTween& MyTween::Rotate(float angle) { return Rotate(Engine::Vector3{0.0f, 0.0f, angle}, {}); }

MyTween& MyTween::Scale(Engine::Vector3 scale, Easing easing) {
    auto info = std::make_unique<TweenInfoScale>();
    info->ownerT = transform();
    info->sv3 = transform()->localScale();
    info->ev3 = scale;
    info->easing = OrDefault(std::move(easing), &EaseExpoOut);
    return Tween(std::move(info));
}

MyTween& MyTween::Fade(float alpha, Easing easing) {
    auto info = std::make_unique<TweenInfoAlpha>();
    info->widget = GetComponent<Engine::CanvasRenderer>();
    info->start = info->widget->GetColor().a;
    info->end = alpha;
    info->easing = OrDefault(std::move(easing), &EaseLiner);
    return Tween(std::move(info));
}

MyTween& MyTween::FadeOut(Easing easing) { return Fade(0.0f, std::move(easing)); }

MyTween& MyTween::FadeIn(Easing easing) { return Fade(1.0f, std::move(easing)); }

MyTween& MyTween::TweenMember(Engine::MemberRegistry::Found found, std::string_view paramName, Engine::MemberValue end,
                              Easing easing) {
    if (found.entry == nullptr) {
        throw std::invalid_argument("MyTween Error: " + std::string(paramName) + " not found");
    }
    auto info = std::make_unique<TweenInfoCommon>();
    info->owner = found.owner;
    info->start = found.entry->get(found.owner);
    info->paramTypeName = std::string(info->start.typeName);
    // May throw, which is why it comes before the entry is appended: a refused end leaves the list
    // unchanged.
    info->end = ConvertEnd(info->start, end);
    if (found.entry->access == Engine::MemberEntry::Access::Field) {
        info->field = found.entry;
    } else {
        info->prop = found.entry;
    }
    info->easing = OrDefault(std::move(easing), &EaseLiner);
    return Tween(std::move(info));
}

MyTween& MyTween::Tween(std::unique_ptr<TweenInfo> info) {
    infos.push_back(std::move(info));
    SetEnabled(true);
    return *this;
}

void MyTween::Finish() {
    // Disabled before the callback runs, so a callback that starts another tween on this component
    // leaves it enabled.
    SetEnabled(false);
    delay = 0.0f;
    loopDelay = 0.0f;
    if (OnFinish) {
        // Emptied before the call, so it runs once and the callback can set a new OnFinish without
        // it being wiped afterwards.
        auto onFinish = std::exchange(OnFinish, nullptr);
        onFinish();
    }
}

void MyTween::Stop() {
    // Cleared before Finish, so entries added by OnFinish are kept.
    infos.clear();
    Finish();
}

void MyTween::LateUpdate() {
    const float frame = Engine::Time::DeltaTime();
    if (delay > 0.0f) {
        delay -= frame;
        if (delay < 0.0f) {
            // Carries the excess over: a delay of 0.05 with a frame of 0.08 leaves time at 0.03,
            // and the next frame plays on from there.
            time = -delay;
            delay = 0.0f;
        }
        return;
    }
    if (OnStart) {
        auto onStart = std::exchange(OnStart, nullptr);
        onStart();
    }
    if (inverse) {
        // Clamping keeps v within 0..1 and makes the end tests below hit their limits exactly.
        time = std::max(time - frame, 0.0f);
    } else {
        time = std::min(time + frame, duration);
    }
    // Avoids a division by zero; a duration of 0 counts as fully played.
    const float v = duration > 0.0f ? time / duration : 1.0f;
    // By index: an entry's setter may add entries.
    for (std::size_t index = 0; index < infos.size(); ++index) {
        infos[index]->Update(v);
    }
    if (OnUpdate) {
        OnUpdate();
    }
    if (!inverse && time >= duration) {
        switch (loop) {
        case Loop::ONCE:
            Finish();
            break;
        case Loop::LOOP:
            // Time beyond the duration was cut off by the clamp and is not carried into the next
            // round.
            time = 0.0f;
            delay = loopDelay;
            break;
        case Loop::PING_PONG_ONCE:
        case Loop::PING_PONG_LOOP:
            // Time stays at duration, so the way back starts there in the next frame.
            inverse = true;
            break;
        }
    } else if (inverse && time <= 0.0f) {
        if (loop == Loop::PING_PONG_ONCE) {
            inverse = false;
            Finish();
        } else if (loop == Loop::PING_PONG_LOOP) {
            // Starts forwards again at once; loopDelay is applied only for Loop::LOOP.
            inverse = false;
        }
    }
}
