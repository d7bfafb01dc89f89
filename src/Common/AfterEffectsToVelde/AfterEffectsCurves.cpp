/*
 * Builds key-frame curves from parallel spans of times and values, and evaluates them at a time t.
 * Constructors check the lengths, narrow the times to 16 bits and convert the values once, so
 * evaluation only has to find the key at or before t. Bool curves step from key to key, while
 * float and vector curves interpolate linearly. Before the first key they give the first value and
 * after the last key the last one, so a curve needs at least one key, in ascending time order.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsCurves.h"

#include "src/Common/AfterEffectsToVelde/AfterEffectsUtil.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Exceptions.h"
#include "engine/render/SpriteRenderer.h"

#include <cstddef>

namespace AfterEffectsToVelde {

namespace {

// With removeLeadTime the first key moves to 0 and the spacing stays: {8, 48, 54} becomes {0, 40,
// 46}. The cast does not check its range, so the resulting times must fit in 16 bits, at most
// 32767.
std::shared_ptr<const std::vector<std::int16_t>> NarrowTimes(std::span<const int> times, bool removeLeadTime) {
    auto narrowed = std::make_shared<std::vector<std::int16_t>>();
    narrowed->reserve(times.size());
    const int lead = removeLeadTime && !times.empty() ? times[0] : 0;
    for (int time : times) {
        narrowed->push_back(static_cast<std::int16_t>(time - lead));
    }
    return narrowed;
}

void CheckLengths(std::size_t times, std::size_t values) {
    if (times != values) {
        throw Engine::ArgumentException("a curve needs one value per key time");
    }
}

} // namespace

AfterEffectsCurveBool::AfterEffectsCurveBool(std::span<const int> times, std::span<const bool> values,
                                             bool removeLeadTime) {
    CheckLengths(times.size(), values.size());
    _times = NarrowTimes(times, removeLeadTime);
    _values = std::make_shared<const std::vector<bool>>(values.begin(), values.end());
}

AfterEffectsCurveBool::AfterEffectsCurveBool(int trueStart, int trueDuration) {
    // A late start needs a leading false key at 0, because Get returns the first value for times
    // before the first key. Start 53 with duration 40 gives false at 0, true at 53 and false at
    // 93. A start of 0 drops that key, which would otherwise share time 0 with the true one.
    if (trueStart != 0) {
        const int times[] = {0, trueStart, trueStart + trueDuration};
        _times = NarrowTimes(times, false);
        _values = std::make_shared<const std::vector<bool>>(std::vector<bool>{false, true, false});
    } else {
        const int times[] = {0, trueDuration};
        _times = NarrowTimes(times, false);
        _values = std::make_shared<const std::vector<bool>>(std::vector<bool>{true, false});
    }
}

bool AfterEffectsCurveBool::Get(float t) const noexcept {
    // A negative index means that t lies before the first key. The value changes exactly on a key
    // time, so the frame at start plus duration is already false.
    const int i = AfterEffectsUtil::FindLargestLessEqual(*_times, t);
    return (*_values)[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

// Wraps t by the duration first, so a time past the end replays the keys instead of holding the
// last value.
bool AfterEffectsCurveBool::GetLooped(float t) const noexcept { return Get(AfterEffectsUtil::Fmod(t, duration())); }

AfterEffectsCurveFloat::AfterEffectsCurveFloat(std::span<const int> times, std::span<const float> values,
                                               bool isPercent, bool removeLeadTime) {
    CheckLengths(times.size(), values.size());
    _times = NarrowTimes(times, removeLeadTime);
    auto scaled = std::make_shared<std::vector<float>>();
    scaled->reserve(values.size());
    for (float value : values) {
        // Percentages become factors here, once, so 61.11 is stored as about 0.6111 and Get
        // returns it without further scaling.
        scaled->push_back(isPercent ? value * 0.01f : value);
    }
    _values = std::move(scaled);
}

float AfterEffectsCurveFloat::Get(float t) const noexcept {
    const std::vector<std::int16_t>& times = *_times;
    const std::vector<float>& values = *_values;
    const int i = AfterEffectsUtil::FindLargestLessEqual(times, t);
    if (i < 0) {
        return values[0];
    }
    const auto at = static_cast<std::size_t>(i);
    // Interpolates only when a next key exists; on or after the last key its value is held. With
    // times {25, 30} and percent values {0, 100}, t = 26 gives f = 1/5 and a result of 0.2.
    if (at + 1 < times.size()) {
        const float t0 = static_cast<float>(times[at]);
        const float f = (t - t0) / (static_cast<float>(times[at + 1]) - t0);
        return values[at] + f * (values[at + 1] - values[at]);
    }
    return values[at];
}

float AfterEffectsCurveFloat::GetLooped(float t) const noexcept { return Get(AfterEffectsUtil::Fmod(t, duration())); }

AfterEffectsCurveVector2::AfterEffectsCurveVector2(std::span<const int> times, std::span<const float> valuesX,
                                                   std::span<const float> valuesY, bool isPercent,
                                                   bool removeLeadTime) {
    // Both axes share one list of times, so each needs exactly one value per key.
    CheckLengths(times.size(), valuesX.size());
    CheckLengths(times.size(), valuesY.size());
    _times = NarrowTimes(times, removeLeadTime);
    const float factor = isPercent ? 0.01f : 1.0f;
    auto values = std::make_shared<std::vector<Engine::Vector2>>();
    values->reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        values->push_back({valuesX[i] * factor, valuesY[i] * factor});
    }
    _values = std::move(values);
}

AfterEffectsCurveVector2::AfterEffectsCurveVector2(std::span<const int> times, std::span<const float> valuesX,
                                                   std::span<const float> valuesY,
                                                   const Engine::SpriteRenderer& spriteRenderer,
                                                   Engine::Vector2 parentSpritePivot, bool removeLeadTime) {
    CheckLengths(times.size(), valuesX.size());
    CheckLengths(times.size(), valuesY.size());
    _times = NarrowTimes(times, removeLeadTime);
    // Read once, during construction: giving the renderer another sprite later does not rescale
    // the stored positions. Without a sprite the engine's default density applies.
    const float pixelsPerUnit =
        spriteRenderer.sprite() ? spriteRenderer.sprite()->pixelsPerUnit() : Engine::Sprite::kDefaultPixelsPerUnit;
    auto values = std::make_shared<std::vector<Engine::Vector2>>();
    values->reserve(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        // Turns pixel positions into units relative to the parent's pivot. At 100 pixels per unit,
        // x 808 with a pivot x of 667 becomes 1.41. Neither axis is flipped.
        values->push_back(
            {(valuesX[i] - parentSpritePivot.x) / pixelsPerUnit, (valuesY[i] - parentSpritePivot.y) / pixelsPerUnit});
    }
    _values = std::move(values);
}

Engine::Vector2 AfterEffectsCurveVector2::Get(float t) const noexcept {
    const std::vector<std::int16_t>& times = *_times;
    const std::vector<Engine::Vector2>& values = *_values;
    const int i = AfterEffectsUtil::FindLargestLessEqual(times, t);
    if (i < 0) {
        return values[0];
    }
    const auto at = static_cast<std::size_t>(i);
    if (at + 1 < times.size()) {
        const float t0 = static_cast<float>(times[at]);
        // One fraction serves both axes, so the point moves in a straight line between keys. From
        // (683, 357) at 49 to (975, 237) at 54, t = 51 gives f = 0.4 and the point (799.8, 309).
        const float f = (t - t0) / (static_cast<float>(times[at + 1]) - t0);
        return {values[at].x + f * (values[at + 1].x - values[at].x),
                values[at].y + f * (values[at + 1].y - values[at].y)};
    }
    return values[at];
}

Engine::Vector2 AfterEffectsCurveVector2::GetLooped(float t) const noexcept {
    return Get(AfterEffectsUtil::Fmod(t, duration()));
}

} // namespace AfterEffectsToVelde
