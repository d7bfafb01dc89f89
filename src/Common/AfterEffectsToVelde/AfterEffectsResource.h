#pragma once
// The shared data of one composition: its named curves (AfterEffectsCurveSet)
// and its cuts, the stretches of frames an instance plays. One resource per
// composition class, built once and only read afterwards by every component
// of that class.

#include "src/Common/AfterEffectsToVelde/AfterEffectsCurveSet.h"

#include <map>
#include <optional>
#include <span>
#include <string>

namespace Engine {
class SpriteRenderer;
} // namespace Engine

namespace AfterEffectsToVelde {

class AfterEffectsResource final : public AfterEffectsCurveSet {
public:
    // Markers in the arguments of AddCut.
    static constexpr int Infinity = 2147483647;
    static constexpr int Default = -2147483647;
    static inline const std::string DefaultCutName;

    // Frames from `start` to `start + duration`; the loop region runs from
    // `loopStart` for `loopDuration` frames and may be passed `loopCount`
    // times (0: played once).
    struct Cut {
        std::string name;
        std::optional<std::string> nextCutName;
        float start = 0.0f;
        float duration = 0.0f;
        int loopCount = 0;
        float loopStart = 0.0f;
        float loopDuration = 0.0f;
    };

    explicit AfterEffectsResource(float frameRate) : _frameRate(frameRate) {}

    float frameRate() const noexcept { return _frameRate; }

    // Curve makers; percent values are taken / 100 when the curve is built.
    AfterEffectsResource& AddPosition(const std::string& name, std::span<const int> times,
                                      std::span<const float> valuesX, std::span<const float> valuesY);
    AfterEffectsResource& AddSize(const std::string& name, std::span<const int> times, std::span<const float> valuesX,
                                  std::span<const float> valuesY);
    AfterEffectsResource& AddScale(const std::string& name, std::span<const int> times, std::span<const float> valuesX,
                                   std::span<const float> valuesY);
    AfterEffectsResource& AddScale(const std::string& name, std::span<const int> times, std::span<const float> values);
    AfterEffectsResource& AddOpacity(const std::string& name, std::span<const int> times,
                                     std::span<const float> values);
    AfterEffectsResource& AddRotation(const std::string& name, std::span<const int> times,
                                      std::span<const float> values);
    AfterEffectsResource& AddVisibility(const std::string& name, int start, int duration);
    AfterEffectsResource& AddSpriteRendererPosition(const std::string& name, std::span<const int> times,
                                                    std::span<const float> valuesX, std::span<const float> valuesY,
                                                    const Engine::SpriteRenderer& spriteRenderer,
                                                    Engine::Vector2 parentSpritePivot);

    // Adds a cut (whole frames). A duration of Infinity runs to lastKeyTime, a
    // loopStart of Default is the start, a loopDuration of Infinity runs to the
    // cut's end. A name already taken is logged and changes nothing. The first
    // cut, or one marked isDefault, becomes the default cut.
    AfterEffectsResource& AddCut(const std::string& name, int start, int duration, int loopCount, int loopStart,
                                 int loopDuration, bool isDefault);
    AfterEffectsResource& AddCut(const std::string& name, std::optional<std::string> nextCutName, int start,
                                 int duration, int loopCount, int loopStart, int loopDuration, bool isDefault);

    // The cut of that name; null after logging when there is none.
    const Cut* FindCut(const std::string& name) const;

    // The cut a new instance starts with. A resource without cuts makes one
    // named "" from frame 0 to lastKeyTime, played once, the first time it is
    // asked for.
    const Cut& defaultCut();

private:
    float _frameRate;
    // Node-based, so the cuts instances point at stay where they are.
    std::map<std::string, Cut, std::less<>> _cuts;
    const Cut* _defaultCut = nullptr;
};

} // namespace AfterEffectsToVelde
