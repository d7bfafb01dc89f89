#pragma once
// The keyframe curves of an exported composition: step curves of bools, and
// linear curves of floats and of 2-D vectors, on whole-frame key times.
//
// A curve is a small value over two parallel arrays that are built once and
// shared by every copy. Evaluation finds the last key at or before t (among
// equal times the later one, so two keys at one frame make a jump there):
// before the first key the first value holds, after the last key the last
// value, and between keys a float or vector is interpolated linearly. Key
// times are frames narrowed to 16 bits.

#include "engine/core/Vector.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {
class SpriteRenderer;
} // namespace Engine

namespace AfterEffectsToVelde {

template <class V>
class AfterEffectsCurveBase {
public:
    bool initialized() const noexcept { return _times != nullptr && _values != nullptr; }
    // The time of the last key.
    float duration() const noexcept { return _times && !_times->empty() ? static_cast<float>(_times->back()) : 0.0f; }
    std::span<const std::int16_t> times() const noexcept {
        return _times ? std::span<const std::int16_t>(*_times) : std::span<const std::int16_t>();
    }

protected:
    std::shared_ptr<const std::vector<std::int16_t>> _times;
    std::shared_ptr<const std::vector<V>> _values;
};

class AfterEffectsCurveBool final : public AfterEffectsCurveBase<bool> {
public:
    AfterEffectsCurveBool() = default;
    AfterEffectsCurveBool(std::span<const int> times, std::span<const bool> values, bool removeLeadTime);
    // The visibility form: true for frames f with trueStart <= f < trueStart +
    // trueDuration, false elsewhere.
    AfterEffectsCurveBool(int trueStart, int trueDuration);

    bool Get(float t) const noexcept;
    bool GetLooped(float t) const noexcept;
};

class AfterEffectsCurveFloat final : public AfterEffectsCurveBase<float> {
public:
    AfterEffectsCurveFloat() = default;
    // With isPercent each value is taken / 100.
    AfterEffectsCurveFloat(std::span<const int> times, std::span<const float> values, bool isPercent,
                           bool removeLeadTime);

    float Get(float t) const noexcept;
    float GetLooped(float t) const noexcept;
};

class AfterEffectsCurveVector2 final : public AfterEffectsCurveBase<Engine::Vector2> {
public:
    AfterEffectsCurveVector2() = default;
    AfterEffectsCurveVector2(std::span<const int> times, std::span<const float> valuesX, std::span<const float> valuesY,
                             bool isPercent, bool removeLeadTime);
    // Positions of a sprite layer in pixels, relative to the parent sprite's
    // pivot (y downwards), stored as the renderer's local position in units:
    // ((x - pivot.x) / p, (pivot.y - y) / p) with p the sprite's pixels per
    // unit, the same placement the sprite pose of AfterEffectsUtil gives; the
    // player writes (stored x, -stored y), so y is kept negated here.
    AfterEffectsCurveVector2(std::span<const int> times, std::span<const float> valuesX, std::span<const float> valuesY,
                             const Engine::SpriteRenderer& spriteRenderer, Engine::Vector2 parentSpritePivot,
                             bool removeLeadTime);

    Engine::Vector2 Get(float t) const noexcept;
    Engine::Vector2 GetLooped(float t) const noexcept;
};

} // namespace AfterEffectsToVelde
