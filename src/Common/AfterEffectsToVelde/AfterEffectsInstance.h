#pragma once
// The playback state of one component over its composition's shared resource:
// the current cut and frame, the callbacks, and the bindings of the
// resource's curves to the layers of the component's objects.
//
// Each step (UpdatePerFrame) first writes the curves at the current frame to
// their targets, when the frame differs from the one last written, list by
// list in the order of the members below; then it advances the frame, fires
// the frame callbacks passed over, and handles loops and the end of the cut.
// A cut that runs out without a next cut is written once more 1/128 frame
// before its end in the following step, which then stops and calls the end
// callback. A target that has been destroyed is skipped. Main thread only.

#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"
#include "src/Common/AfterEffectsToVelde/CallbackTimeline.h"

#include "engine/core/Handle.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class CanvasRenderer;
class GameObject;
class Graphic;
class RectTransform;
class SpriteRenderer;
class Transform;
} // namespace Engine

namespace AfterEffectsToVelde {

class AfterEffectsInstance {
public:
    using Callback = std::function<void()>;
    using ValueType = AfterEffectsCurveSet::ValueType;

    struct TransformCurve {
        Engine::Handle<Engine::Transform> transform;
        int index = 0;
        ValueType type = ValueType::Unknown;
    };
    struct RectTransformCurve {
        Engine::Handle<Engine::RectTransform> rectTransform;
        int index = 0;
    };
    struct GraphicCurve {
        Engine::Handle<Engine::Graphic> graphic;
        int index = 0;
    };
    struct CanvasRendererCurve {
        Engine::Handle<Engine::CanvasRenderer> canvasRenderer;
        int index = 0;
    };
    struct CanvasGroupCurve {
        Engine::Handle<Engine::CanvasGroup> canvasGroup;
        int index = 0;
    };
    struct SpriteRendererCurve {
        Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
        int index = 0;
    };
    struct SceneObjectCurve {
        Engine::Handle<Engine::GameObject> gameObject;
        int index = 0;
    };

    static constexpr float _endTimeEpsilon = 0.0078125f;

    explicit AfterEffectsInstance(std::shared_ptr<AfterEffectsResource> resource);
    virtual ~AfterEffectsInstance() = default;
    AfterEffectsInstance(const AfterEffectsInstance&) = delete;
    AfterEffectsInstance& operator=(const AfterEffectsInstance&) = delete;

    // Goes to the start of the named cut (the current one without a name),
    // keeping the current cut after logging when the name is unknown. Leaves
    // the playing flag and the frame last written alone.
    void Rewind(const std::optional<std::string>& cutName, Callback onEnd, Callback onLoop);
    void Play() noexcept { _isPlaying = true; }
    void Pause() noexcept { _isPlaying = false; }
    bool isPlaying() const noexcept { return _isPlaying; }

    float currentFrame() const noexcept { return _frame; }
    void SetCurrentFrame(float frame) noexcept { _frame = frame; }
    float speed() const noexcept { return speed_; }
    void SetSpeed(float value) noexcept { speed_ = value; }
    const std::string& currentCutName() const noexcept;
    const AfterEffectsResource::Cut* currentCut() const noexcept { return _cut; }

    // (frame - cut start) / cut duration; the setter puts the frame there.
    float normalizedTime() const noexcept;
    void SetNormalizedTime(float value) noexcept;
    // The cut's end in seconds from frame 0.
    float endSecond() const noexcept;

    // A callback at that whole frame, fired when a step passes over it.
    void AddCallback(int frame, Callback callback);

    void SetResource(std::shared_ptr<AfterEffectsResource> resource) noexcept { _resource = std::move(resource); }
    const std::shared_ptr<AfterEffectsResource>& resource() const noexcept { return _resource; }
    void Dispose() noexcept;
    bool IsDisposed() const noexcept { return !_resource; }

    // Bindings; each logs name + " not found in CurveSet" and binds nothing
    // when the resource has no curve of that name and kind.
    AfterEffectsInstance& BindScale(const Engine::Handle<Engine::Transform>& transform, const std::string& name);
    AfterEffectsInstance& BindRotation(const Engine::Handle<Engine::Transform>& transform, const std::string& name);
    AfterEffectsInstance& BindPosition(const Engine::Handle<Engine::RectTransform>& rectTransform,
                                       const std::string& name);
    AfterEffectsInstance& BindSize(const Engine::Handle<Engine::RectTransform>& rectTransform, const std::string& name);
    // A transform carrying a sprite.
    AfterEffectsInstance& BindPosition(const Engine::Handle<Engine::Transform>& transform, const std::string& name);
    // Through the graphic's canvas renderer.
    AfterEffectsInstance& BindOpacity(const Engine::Handle<Engine::Graphic>& graphic, const std::string& name);
    AfterEffectsInstance& BindOpacity(const Engine::Handle<Engine::CanvasGroup>& group, const std::string& name);
    AfterEffectsInstance& BindOpacity(const Engine::Handle<Engine::SpriteRenderer>& renderer, const std::string& name);
    AfterEffectsInstance& BindVisibility(const Engine::Handle<Engine::Graphic>& graphic, const std::string& name);
    AfterEffectsInstance& BindVisibility(const Engine::Handle<Engine::SpriteRenderer>& renderer,
                                         const std::string& name);
    AfterEffectsInstance& BindVisibility(const Engine::Handle<Engine::GameObject>& gameObject, const std::string& name);

    // One step of deltaTime seconds (see the top of this file).
    virtual void UpdatePerFrame(float deltaTime);

    // How many bindings there are, over all lists.
    std::size_t bindingCount() const noexcept;

private:
    int Find(ValueType type, const std::string& name) const;
    void Apply();

    std::shared_ptr<AfterEffectsResource> _resource;
    const AfterEffectsResource::Cut* _cut = nullptr;
    float _frame = 0.0f;
    int _currentLoopCount = 0;
    Callback _onEnd;
    Callback _onLoop;
    bool _isPlaying = false;
    bool _nextIsEnd = false;
    std::unique_ptr<CallbackTimeline> _callbackTimeline;
    float _lastAppliedFrame = std::numeric_limits<float>::lowest();
    float speed_ = 1.0f;

    std::vector<TransformCurve> _scaleCurves;
    std::vector<TransformCurve> _rotationCurves;
    std::vector<RectTransformCurve> _graphicPositionCurves;
    std::vector<RectTransformCurve> _graphicSizeCurves;
    std::vector<TransformCurve> _spriteRendererPositionCurves;
    std::vector<CanvasRendererCurve> _canvasRendererOpacityCurves;
    std::vector<CanvasGroupCurve> _canvasGroupOpacityCurves;
    std::vector<SpriteRendererCurve> _spriteRendererOpacityCurves;
    std::vector<GraphicCurve> _graphicVisibilityCurves;
    std::vector<SpriteRendererCurve> _spriteRendererVisibilityCurves;
    std::vector<SceneObjectCurve> _sceneObjectVisibilityCurves;
};

} // namespace AfterEffectsToVelde
