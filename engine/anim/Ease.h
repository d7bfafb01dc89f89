#pragma once
// Easing functions of the tweens: each maps the played fraction of a tween,
// 0 to 1, to the fraction of the way from its start value to its end value.
// Every one gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic leave
// 0..1 on the way (overshoot), Bounce stays inside it.

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How far Back goes past its ends: the usual constant, which makes InBack dip
// about 10 % below its start before it rises.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased fraction for `t` in 0..1 (values outside are clamped).
float Evaluate(Ease ease, float t) noexcept;

// a at 0, b at 1 exactly, in between (and beyond, for an overshoot) a straight line.
constexpr float LerpUnclamped(float a, float b, float t) noexcept { return a * (1.0f - t) + b * t; }

} // namespace Engine
