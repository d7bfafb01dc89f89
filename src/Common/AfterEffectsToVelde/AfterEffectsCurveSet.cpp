/*
 * Stores each curve in the list of its kind and maps its name to that kind and its position in the
 * list. Every add builds the curve first, then claims the name, raises the last key time and
 * appends, so bad input or a taken name throws before a list changes. Readers turn a name into an
 * index once with FindIndex and then evaluate by index alone.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsCurveSet.h"

#include "engine/base/Exceptions.h"

#include <cstddef>
#include <utility>

namespace AfterEffectsToVelde {

namespace {

// Bounds check shared by the indexed getters. INVALID_INDEX is negative, so passing on a failed
// FindIndex result throws here instead of reading outside the list.
template <class Curve>
const Curve& At(const std::vector<Curve>& curves, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= curves.size()) {
        throw Engine::ArgumentOutOfRangeException("index");
    }
    return curves[static_cast<std::size_t>(index)];
}

} // namespace

// The reserved sizes only avoid early reallocations; they are not limits.
AfterEffectsCurveSet::AfterEffectsCurveSet() {
    _boolCurves.reserve(8);
    _floatCurves.reserve(8);
    _vector2Curves.reserve(8);
    _map.reserve(32);
}

// The index passed in is the list's size before the append, so the caller must push the curve
// right after this succeeds. emplace leaves an existing entry untouched.
void AfterEffectsCurveSet::Map(const std::string& name, ValueType type, int index) {
    if (!_map.emplace(name, CurveId{type, index}).second) {
        throw Engine::DuplicateKeyException("An item with the same key has already been added. Key: " + name);
    }
}

// Drops any fraction and never lowers the value, so the order in which curves are added does not
// matter.
void AfterEffectsCurveSet::RaiseLastKeyTime(float duration) noexcept {
    const int last = static_cast<int>(duration);
    if (last > _lastKeyTime) {
        _lastKeyTime = last;
    }
}

void AfterEffectsCurveSet::AddBool(const std::string& name, std::span<const int> times, std::span<const bool> values) {
    AfterEffectsCurveBool curve(times, values, false);
    Map(name, ValueType::Bool, static_cast<int>(_boolCurves.size()));
    RaiseLastKeyTime(curve.duration());
    _boolCurves.push_back(std::move(curve));
}

void AfterEffectsCurveSet::AddBool(const std::string& name, int start, int duration) {
    AfterEffectsCurveBool curve(start, duration);
    Map(name, ValueType::Bool, static_cast<int>(_boolCurves.size()));
    // The end of the visible span counts as a key: start 23 with duration 9 raises the last key
    // time to at least 32.
    RaiseLastKeyTime(static_cast<float>(start + duration));
    _boolCurves.push_back(std::move(curve));
}

void AfterEffectsCurveSet::AddFloat(const std::string& name, std::span<const int> times, std::span<const float> values,
                                    bool isPercent) {
    AfterEffectsCurveFloat curve(times, values, isPercent, false);
    Map(name, ValueType::Float, static_cast<int>(_floatCurves.size()));
    RaiseLastKeyTime(curve.duration());
    _floatCurves.push_back(std::move(curve));
}

void AfterEffectsCurveSet::AddVector2(const std::string& name, std::span<const int> times,
                                      std::span<const float> valuesX, std::span<const float> valuesY, bool isPercent) {
    AddVector2Curve(name, AfterEffectsCurveVector2(times, valuesX, valuesY, isPercent, false));
}

void AfterEffectsCurveSet::AddVector2Curve(const std::string& name, AfterEffectsCurveVector2 curve) {
    Map(name, ValueType::Vector2, static_cast<int>(_vector2Curves.size()));
    RaiseLastKeyTime(curve.duration());
    _vector2Curves.push_back(std::move(curve));
}

int AfterEffectsCurveSet::FindIndex(ValueType type, std::string_view name) const {
    // The map is keyed by std::string, so the view is copied into a temporary for the lookup; keep
    // this out of per-frame code.
    const auto found = _map.find(std::string(name));
    if (found == _map.end() || found->second.type != type) {
        return INVALID_INDEX;
    }
    return found->second.index;
}

bool AfterEffectsCurveSet::GetBool(int index, float t) const { return At(_boolCurves, index).Get(t); }

float AfterEffectsCurveSet::GetFloat(int index, float t) const { return At(_floatCurves, index).Get(t); }

void AfterEffectsCurveSet::GetVector2(Engine::Vector2& value, int index, float t) const {
    value = At(_vector2Curves, index).Get(t);
}

// The curve getters return references into the vectors, which a later add of the same kind can
// invalidate by reallocating.
const AfterEffectsCurveBool& AfterEffectsCurveSet::GetBoolCurve(int index) const { return At(_boolCurves, index); }

const AfterEffectsCurveFloat& AfterEffectsCurveSet::GetFloatCurve(int index) const { return At(_floatCurves, index); }

const AfterEffectsCurveVector2& AfterEffectsCurveSet::GetVector2Curve(int index) const {
    return At(_vector2Curves, index);
}

} // namespace AfterEffectsToVelde
