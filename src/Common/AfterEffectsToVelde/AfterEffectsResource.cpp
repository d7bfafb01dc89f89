/*
 * Fills a composition's resource with named curves and cuts and hands the cuts out to instances.
 * The Add methods choose the kind of curve and whether its values are percentages, then return the
 * resource so that calls can be chained. Curves belong before cuts, because a cut of open length
 * is measured from the last key present when it is added.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"

#include "engine/base/Log.h"

#include <utility>

namespace AfterEffectsToVelde {

AfterEffectsResource& AfterEffectsResource::AddPosition(const std::string& name, std::span<const int> times,
                                                        std::span<const float> valuesX,
                                                        std::span<const float> valuesY) {
    // Pixel values are stored as given, hence no percent conversion here or for sizes.
    AddVector2(name, times, valuesX, valuesY, false);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddSize(const std::string& name, std::span<const int> times,
                                                    std::span<const float> valuesX, std::span<const float> valuesY) {
    AddVector2(name, times, valuesX, valuesY, false);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddScale(const std::string& name, std::span<const int> times,
                                                     std::span<const float> valuesX, std::span<const float> valuesY) {
    // Percent input: 150 is stored as 1.5, which can be written straight to a transform's scale.
    AddVector2(name, times, valuesX, valuesY, true);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddScale(const std::string& name, std::span<const int> times,
                                                     std::span<const float> values) {
    // One value for both axes makes a float curve, the kind BindScale looks for first.
    AddFloat(name, times, values, true);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddOpacity(const std::string& name, std::span<const int> times,
                                                       std::span<const float> values) {
    // 50 percent is stored as 0.5, the form in which Apply passes it on as alpha.
    AddFloat(name, times, values, true);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddRotation(const std::string& name, std::span<const int> times,
                                                        std::span<const float> values) {
    AddFloat(name, times, values, false);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddVisibility(const std::string& name, int start, int duration) {
    AddBool(name, start, duration);
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddSpriteRendererPosition(
    const std::string& name, std::span<const int> times, std::span<const float> valuesX, std::span<const float> valuesY,
    const Engine::SpriteRenderer& spriteRenderer, Engine::Vector2 parentSpritePivot) {
    // The conversion from pixels is done while the curve is built. The curve holds just times and
    // values, so the sprite renderer is not needed after this call.
    AddVector2Curve(name, AfterEffectsCurveVector2(times, valuesX, valuesY, spriteRenderer, parentSpritePivot, false));
    return *this;
}

AfterEffectsResource& AfterEffectsResource::AddCut(const std::string& name, int start, int duration, int loopCount,
                                                   int loopStart, int loopDuration, bool isDefault) {
    // Without a next cut, playback ends when this one runs out.
    return AddCut(name, std::nullopt, start, duration, loopCount, loopStart, loopDuration, isDefault);
}

AfterEffectsResource& AfterEffectsResource::AddCut(const std::string& name, std::optional<std::string> nextCutName,
                                                   int start, int duration, int loopCount, int loopStart,
                                                   int loopDuration, bool isDefault) {
    // Checked before anything is stored, because instances may already point at the existing cut.
    if (_cuts.find(name) != _cuts.end()) {
        Engine::Log::Error("AddCut : " + name + " is already exists.");
        return *this;
    }
    // The markers are resolved in this order because each later one uses the values before it.
    // With start 30 and a last key at 150, the duration becomes 120.
    if (duration == Infinity) {
        duration = lastKeyTime() - start;
    }
    if (loopStart == Default) {
        loopStart = start;
    }
    // With start 30, duration 120 and loopStart 60, the loop lasts 90 frames and ends with the cut
    // at 150.
    if (loopDuration == Infinity) {
        // In 64 bits: the three frame values are whole numbers of any size.
        loopDuration = static_cast<int>(static_cast<long long>(start) + duration - loopStart);
    }
    Cut cut;
    cut.name = name;
    cut.nextCutName = std::move(nextCutName);
    cut.start = static_cast<float>(start);
    cut.duration = static_cast<float>(duration);
    cut.loopCount = loopCount;
    cut.loopStart = static_cast<float>(loopStart);
    cut.loopDuration = static_cast<float>(loopDuration);
    const Cut& stored = _cuts.emplace(name, std::move(cut)).first->second;
    // Refers to the stored cut, not the local one that was moved from. A later cut marked
    // isDefault takes over for new instances; existing ones keep theirs.
    if (_defaultCut == nullptr || isDefault) {
        _defaultCut = &stored;
    }
    return *this;
}

// The pointer stays valid as long as the resource lives, since cuts are not removed.
const AfterEffectsResource::Cut* AfterEffectsResource::FindCut(const std::string& name) const {
    const auto found = _cuts.find(name);
    if (found == _cuts.end()) {
        Engine::Log::Error("FindCut : " + name + " is not found.");
        return nullptr;
    }
    return &found->second;
}

const AfterEffectsResource::Cut& AfterEffectsResource::defaultCut() {
    if (_defaultCut == nullptr) {
        // _defaultCut is null only while there are no cuts, so the name cannot be taken and AddCut
        // is sure to set it. The length is fixed now: curves added later do not extend this cut.
        AddCut(DefaultCutName, 0, Infinity, 0, Default, Infinity, true);
    }
    return *_defaultCut;
}

} // namespace AfterEffectsToVelde
