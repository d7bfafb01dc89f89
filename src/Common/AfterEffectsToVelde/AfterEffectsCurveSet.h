#pragma once
// The named curves of a composition, kept by kind: bool curves (visibility),
// float curves (opacity, rotation, uniform scale) and 2-D vector curves
// (position, scale, size). Names are unique across the kinds. The player looks
// a curve up by name once, when it binds a layer, and evaluates it by index
// every frame.

#include "src/Common/AfterEffectsToVelde/AfterEffectsCurves.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace AfterEffectsToVelde {

class AfterEffectsCurveSet {
public:
    static constexpr int INVALID_INDEX = -2147483647;

    enum class ValueType { Bool = 0, Float = 1, Vector2 = 2, Unknown = 3 };

    struct CurveId {
        ValueType type = ValueType::Unknown;
        int index = INVALID_INDEX;
    };

    AfterEffectsCurveSet();
    virtual ~AfterEffectsCurveSet() = default;
    AfterEffectsCurveSet(const AfterEffectsCurveSet&) = delete;
    AfterEffectsCurveSet& operator=(const AfterEffectsCurveSet&) = delete;

    // Each adds a curve under a new name (a name already taken throws
    // Engine::DuplicateKeyException) and raises lastKeyTime to the curve's
    // last key time when that is larger.
    void AddBool(const std::string& name, std::span<const int> times, std::span<const bool> values);
    // The visibility form: true from `start` for `duration` frames.
    void AddBool(const std::string& name, int start, int duration);
    void AddFloat(const std::string& name, std::span<const int> times, std::span<const float> values, bool isPercent);
    void AddVector2(const std::string& name, std::span<const int> times, std::span<const float> valuesX,
                    std::span<const float> valuesY, bool isPercent);

    // The index of the curve of that kind and name; INVALID_INDEX when the
    // name is unknown or names a curve of another kind.
    int FindIndex(ValueType type, std::string_view name) const;

    // Evaluate (not looped); an index outside the kind's list throws
    // Engine::ArgumentOutOfRangeException.
    bool GetBool(int index, float t) const;
    float GetFloat(int index, float t) const;
    void GetVector2(Engine::Vector2& value, int index, float t) const;

    const AfterEffectsCurveBool& GetBoolCurve(int index) const;
    const AfterEffectsCurveFloat& GetFloatCurve(int index) const;
    const AfterEffectsCurveVector2& GetVector2Curve(int index) const;

    int lastKeyTime() const noexcept { return _lastKeyTime; }
    void SetLastKeyTime(int value) noexcept { _lastKeyTime = value; }

    // How many curves of each kind there are.
    int boolCurveCount() const noexcept { return static_cast<int>(_boolCurves.size()); }
    int floatCurveCount() const noexcept { return static_cast<int>(_floatCurves.size()); }
    int vector2CurveCount() const noexcept { return static_cast<int>(_vector2Curves.size()); }

protected:
    // Stores a curve of the sprite form (or another made by the caller).
    void AddVector2Curve(const std::string& name, AfterEffectsCurveVector2 curve);

private:
    void Map(const std::string& name, ValueType type, int index);
    void RaiseLastKeyTime(float duration) noexcept;

    std::vector<AfterEffectsCurveBool> _boolCurves;
    std::vector<AfterEffectsCurveFloat> _floatCurves;
    std::vector<AfterEffectsCurveVector2> _vector2Curves;
    std::unordered_map<std::string, CurveId> _map;
    int _lastKeyTime = 0;
};

} // namespace AfterEffectsToVelde
