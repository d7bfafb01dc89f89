/*
 * Drives bound engine objects from the curves of a shared resource. The Bind methods look a curve
 * up by name once and store its index beside a target handle, in a list chosen by target and
 * property. While the instance plays, UpdatePerFrame has Apply read those curves at _frame and
 * write the targets, then moves _frame through the loops and end of the current cut. _frame, _cut
 * and _nextIsEnd carry the state from one step to the next. Curves have to be in the resource
 * before they are bound, and playing from a cut's start takes Rewind followed by Play.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsInstance.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace AfterEffectsToVelde {

namespace {

template <class Record>
void Push(std::vector<Record>& list, Record record) {
    // Room for eight is taken at the first entry, so a list without bindings allocates nothing and
    // a short one does not regrow. Entries stay in binding order; when a target is bound twice in
    // one list, the later binding is written last and wins.
    if (list.capacity() == 0) {
        list.reserve(8);
    }
    list.push_back(std::move(record));
}

} // namespace

// Asking for the default cut may create it in the shared resource, with a length taken from the
// curves present at that moment, so the curves should be added before the first instance is made.
// _frame stays at 0 even when that cut starts later; Rewind is what moves it to the cut's start.
AfterEffectsInstance::AfterEffectsInstance(std::shared_ptr<AfterEffectsResource> resource)
    : _resource(std::move(resource)) {
    if (_resource) {
        _cut = &_resource->defaultCut();
    }
}

// The callbacks are replaced even when the cut name is unknown, and passing empty ones removes
// those of the previous run. The playing flag is left alone, so a stopped instance also needs
// Play.
void AfterEffectsInstance::Rewind(const std::optional<std::string>& cutName, Callback onEnd, Callback onLoop) {
    if (cutName && _resource) {
        if (const AfterEffectsResource::Cut* cut = _resource->FindCut(*cutName)) {
            _cut = cut;
        } else {
            Engine::Log::Error("Rewind failed. " + *cutName + " is not found.");
        }
    }
    _frame = _cut ? _cut->start : 0.0f;
    // Drops an end that was reached but not yet reported; otherwise the next step would stop the
    // new run and call its end callback at once. The loop count restarts so that the run gets all
    // its loops.
    _nextIsEnd = false;
    _currentLoopCount = 0;
    _onEnd = std::move(onEnd);
    _onLoop = std::move(onLoop);
}

const std::string& AfterEffectsInstance::currentCutName() const noexcept {
    return _cut ? _cut->name : AfterEffectsResource::DefaultCutName;
}

// With a cut from frame 30 lasting 60 frames, frame 45 gives (45 - 30) / 60 = 0.25. The result is
// not clamped: a frame before the cut's start gives a negative value.
float AfterEffectsInstance::normalizedTime() const noexcept {
    return _cut ? (_frame - _cut->start) / _cut->duration : 0.0f;
}

// The inverse of normalizedTime, also unclamped: for a cut from 30 lasting 60, 0.5 gives frame 60.
// This is a plain jump: frame callbacks in between do not fire, and the targets change at the next
// step taken while playing.
void AfterEffectsInstance::SetNormalizedTime(float value) noexcept {
    if (_cut) {
        _frame = _cut->start + _cut->duration * value;
    }
}

// A cut from frame 30 lasting 60 frames at 30 frames per second ends at 90 / 30 = 3 seconds.
// Playback speed is not taken into account.
float AfterEffectsInstance::endSecond() const noexcept {
    if (!_cut || !_resource) {
        return 0.0f;
    }
    return (_cut->start + _cut->duration) / _resource->frameRate();
}

// The timeline is made on first use, so an instance without frame callbacks skips that part of the
// step. Its callbacks outlast Rewind and changes of cut; Dispose drops them.
void AfterEffectsInstance::AddCallback(int frame, Callback callback) {
    if (!_callbackTimeline) {
        _callbackTimeline = std::make_unique<CallbackTimeline>(false);
    }
    _callbackTimeline->Add(frame, std::move(callback));
}

void AfterEffectsInstance::Dispose() noexcept {
    _resource.reset();
    _onEnd = nullptr;
    _onLoop = nullptr;
    // Points into the resource's cuts, which may be destroyed with the last owner, so it has to be
    // cleared whenever the resource is released here. With both gone, UpdatePerFrame returns
    // before touching anything.
    _cut = nullptr;
    _callbackTimeline.reset();
    _scaleCurves = {};
    _rotationCurves = {};
    _graphicPositionCurves = {};
    _graphicSizeCurves = {};
    _spriteRendererPositionCurves = {};
    _canvasRendererOpacityCurves = {};
    _canvasGroupOpacityCurves = {};
    _spriteRendererOpacityCurves = {};
    _graphicVisibilityCurves = {};
    _spriteRendererVisibilityCurves = {};
    _sceneObjectVisibilityCurves = {};
}

// Turns a name into the index that Apply later uses without another lookup. An index belongs to
// the kind it was looked up under and must be read with that kind's getter. Without a resource the
// result is INVALID_INDEX, logged like an unknown name.
int AfterEffectsInstance::Find(ValueType type, const std::string& name) const {
    const int index = _resource ? _resource->FindIndex(type, name) : AfterEffectsCurveSet::INVALID_INDEX;
    if (index == AfterEffectsCurveSet::INVALID_INDEX) {
        Engine::Log::Error(name + " not found in CurveSet");
    }
    return index;
}

AfterEffectsInstance& AfterEffectsInstance::BindScale(const Engine::Handle<Engine::Transform>& transform,
                                                      const std::string& name) {
    // A uniform scale is a float curve; a scale per axis a 2-D vector curve.
    if (_resource) {
        // Asks the resource directly instead of through Find, so that a name which exists only as
        // a vector curve does not log Find's error. If both kinds carry the name, the float curve
        // wins.
        int index = _resource->FindIndex(ValueType::Float, name);
        if (index != AfterEffectsCurveSet::INVALID_INDEX) {
            Push(_scaleCurves, TransformCurve{transform, index, ValueType::Float});
            return *this;
        }
    }
    const int index = Find(ValueType::Vector2, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        // The stored type tells Apply which getter fits the index, since this list mixes both
        // kinds.
        Push(_scaleCurves, TransformCurve{transform, index, ValueType::Vector2});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindRotation(const Engine::Handle<Engine::Transform>& transform,
                                                         const std::string& name) {
    const int index = Find(ValueType::Float, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_rotationCurves, TransformCurve{transform, index, ValueType::Float});
    }
    return *this;
}

// The handle type picks the overload: a RectTransform gets its anchored position written, a plain
// Transform its local position.
AfterEffectsInstance& AfterEffectsInstance::BindPosition(const Engine::Handle<Engine::RectTransform>& rectTransform,
                                                         const std::string& name) {
    const int index = Find(ValueType::Vector2, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_graphicPositionCurves, RectTransformCurve{rectTransform, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindSize(const Engine::Handle<Engine::RectTransform>& rectTransform,
                                                     const std::string& name) {
    const int index = Find(ValueType::Vector2, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_graphicSizeCurves, RectTransformCurve{rectTransform, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindPosition(const Engine::Handle<Engine::Transform>& transform,
                                                         const std::string& name) {
    const int index = Find(ValueType::Vector2, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        // The type stays Unknown because Apply reads this list as vectors without looking at it.
        Push(_spriteRendererPositionCurves, TransformCurve{transform, index, ValueType::Unknown});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindOpacity(const Engine::Handle<Engine::Graphic>& graphic,
                                                        const std::string& name) {
    const int index = Find(ValueType::Float, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        // The canvas renderer is fetched once, at binding time. If the graphic is already gone, an
        // entry with a default handle is still added, so bindingCount includes it.
        Engine::Handle<Engine::CanvasRenderer> renderer;
        if (Engine::Graphic* target = graphic.Get()) {
            renderer = target->canvasRenderer();
        }
        Push(_canvasRendererOpacityCurves, CanvasRendererCurve{renderer, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindOpacity(const Engine::Handle<Engine::CanvasGroup>& group,
                                                        const std::string& name) {
    const int index = Find(ValueType::Float, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_canvasGroupOpacityCurves, CanvasGroupCurve{group, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindOpacity(const Engine::Handle<Engine::SpriteRenderer>& renderer,
                                                        const std::string& name) {
    const int index = Find(ValueType::Float, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_spriteRendererOpacityCurves, SpriteRendererCurve{renderer, index});
    }
    return *this;
}

// Visibility of graphics and sprite renderers switches the component's enabled flag; the
// GameObject overload below switches the whole object.
AfterEffectsInstance& AfterEffectsInstance::BindVisibility(const Engine::Handle<Engine::Graphic>& graphic,
                                                           const std::string& name) {
    const int index = Find(ValueType::Bool, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_graphicVisibilityCurves, GraphicCurve{graphic, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindVisibility(const Engine::Handle<Engine::SpriteRenderer>& renderer,
                                                           const std::string& name) {
    const int index = Find(ValueType::Bool, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_spriteRendererVisibilityCurves, SpriteRendererCurve{renderer, index});
    }
    return *this;
}

AfterEffectsInstance& AfterEffectsInstance::BindVisibility(const Engine::Handle<Engine::GameObject>& gameObject,
                                                           const std::string& name) {
    const int index = Find(ValueType::Bool, name);
    if (index != AfterEffectsCurveSet::INVALID_INDEX) {
        Push(_sceneObjectVisibilityCurves, SceneObjectCurve{gameObject, index});
    }
    return *this;
}

// Counts entries, not live targets: a destroyed target stays counted until Dispose empties the
// lists.
std::size_t AfterEffectsInstance::bindingCount() const noexcept {
    return _scaleCurves.size() + _rotationCurves.size() + _graphicPositionCurves.size() + _graphicSizeCurves.size() +
           _spriteRendererPositionCurves.size() + _canvasRendererOpacityCurves.size() +
           _canvasGroupOpacityCurves.size() + _spriteRendererOpacityCurves.size() + _graphicVisibilityCurves.size() +
           _spriteRendererVisibilityCurves.size() + _sceneObjectVisibilityCurves.size();
}

// Needs a resource, which UpdatePerFrame checks before calling. Handles are resolved again at
// every write, so a target destroyed since binding is noticed. All lists use the same t, which
// keeps the layers in step with one another.
void AfterEffectsInstance::Apply() {
    const AfterEffectsResource& resource = *_resource;
    const float t = _frame;
    for (const TransformCurve& curve : _scaleCurves) {
        if (Engine::Transform* target = curve.transform.Get()) {
            if (curve.type == ValueType::Float) {
                const float v = resource.GetFloat(curve.index, t);
                target->SetLocalScale({v, v, 1.0f});
            } else {
                Engine::Vector2 v;
                resource.GetVector2(v, curve.index, t);
                target->SetLocalScale({v.x, v.y, 1.0f});
            }
        }
    }
    for (const TransformCurve& curve : _rotationCurves) {
        if (Engine::Transform* target = curve.transform.Get()) {
            // Turning the y axis over also reverses the sense of rotation, so the angle changes
            // sign along with the y of positions: a curve value of 30 becomes a z angle of -30.
            target->SetLocalEulerAngles({0.0f, 0.0f, -resource.GetFloat(curve.index, t)});
        }
    }
    for (const RectTransformCurve& curve : _graphicPositionCurves) {
        if (Engine::RectTransform* target = curve.rectTransform.Get()) {
            Engine::Vector2 v;
            resource.GetVector2(v, curve.index, t);
            // Curve positions count y downwards and the target counts it upwards: (100, 40) is
            // written as (100, -40). Sizes below are extents and keep their sign.
            target->SetAnchoredPosition({v.x, -v.y});
        }
    }
    for (const RectTransformCurve& curve : _graphicSizeCurves) {
        if (Engine::RectTransform* target = curve.rectTransform.Get()) {
            Engine::Vector2 v;
            resource.GetVector2(v, curve.index, t);
            target->SetSizeDelta(v);
        }
    }
    for (const TransformCurve& curve : _spriteRendererPositionCurves) {
        if (Engine::Transform* target = curve.transform.Get()) {
            Engine::Vector2 v;
            resource.GetVector2(v, curve.index, t);
            // The curve has no depth, so z is read back from the target and a value set elsewhere
            // survives.
            target->SetLocalPosition({v.x, -v.y, target->localPosition().z});
        }
    }
    for (const CanvasRendererCurve& curve : _canvasRendererOpacityCurves) {
        if (Engine::CanvasRenderer* target = curve.canvasRenderer.Get()) {
            target->SetAlpha(resource.GetFloat(curve.index, t));
        }
    }
    for (const CanvasGroupCurve& curve : _canvasGroupOpacityCurves) {
        if (Engine::CanvasGroup* target = curve.canvasGroup.Get()) {
            target->SetAlpha(resource.GetFloat(curve.index, t));
        }
    }
    for (const SpriteRendererCurve& curve : _spriteRendererOpacityCurves) {
        if (Engine::SpriteRenderer* target = curve.spriteRenderer.Get()) {
            // The colour is read first so that red, green and blue keep whatever other code gave
            // them.
            Engine::Color color = target->color();
            color.a = resource.GetFloat(curve.index, t);
            target->SetColor(color);
        }
    }
    for (const GraphicCurve& curve : _graphicVisibilityCurves) {
        if (Engine::Graphic* target = curve.graphic.Get()) {
            target->SetEnabled(resource.GetBool(curve.index, t));
        }
    }
    for (const SpriteRendererCurve& curve : _spriteRendererVisibilityCurves) {
        if (Engine::SpriteRenderer* target = curve.spriteRenderer.Get()) {
            target->SetEnabled(resource.GetBool(curve.index, t));
        }
    }
    // Last of the lists, so an object switched on here already has this frame's scale, position
    // and opacity.
    for (const SceneObjectCurve& curve : _sceneObjectVisibilityCurves) {
        if (Engine::GameObject* target = curve.gameObject.Get()) {
            const bool visible = resource.GetBool(curve.index, t);
            // SetActive is called on a change only, not on every frame written.
            if (visible != target->ActiveSelf()) {
                target->SetActive(visible);
            }
        }
    }
}

void AfterEffectsInstance::UpdatePerFrame(float deltaTime) {
    if (!_isPlaying || !_resource || _cut == nullptr) {
        return;
    }
    // The write comes before the advance, so a frame set by Rewind or SetCurrentFrame is shown
    // before time moves on. _lastAppliedFrame starts at the lowest float, which makes the first
    // step write. A binding added while the frame stands still waits for the next change of frame.
    if (_frame != _lastAppliedFrame) {
        _lastAppliedFrame = _frame;
        Apply();
    }
    if (_nextIsEnd) {
        // Both flags are settled before the callback runs; cleared afterwards, they would undo a
        // Play or Rewind made inside it.
        _isPlaying = false;
        _nextIsEnd = false;
        if (_onEnd) {
            // A copy: the callback may play this instance again.
            Callback onEnd = _onEnd;
            onEnd();
        }
        // No time is added in this step, so a run restarted by the callback begins exactly at its
        // start frame.
        return;
    }
    const float prev = _frame;
    // At 30 frames per second, 0.1 seconds at speed 2 advance the frame by 6.
    _frame = prev + (_resource->frameRate() * deltaTime) * speed_;
    if (_callbackTimeline) {
        // Runs on the frame as advanced, before loops or the end of the cut move it back.
        _callbackTimeline->Execute(prev, _frame);
    }
    // Taken after the frame callbacks, so a Rewind made in one of them decides which loop and end
    // are checked below.
    const AfterEffectsResource::Cut& cut = *_cut;
    // With a loop from 10 lasting 20, loopEnd is 30 and frame 33 goes back to 13. A long step may
    // use several loops: with two allowed, frame 75 becomes 55, then 35, and goes on from there.
    // Exactly 30 does not loop yet, as the test is strict.
    const float loopEnd = cut.loopStart + cut.loopDuration;
    // A loop region of no length cannot be passed through; its loops are spent
    // at once rather than for ever.
    while (_frame > loopEnd && _currentLoopCount < cut.loopCount) {
        if (cut.loopDuration <= 0.0f) {
            break;
        }
        _frame -= cut.loopDuration;
        if (_onLoop) {
            // Copied because a Rewind inside the callback replaces _onLoop while it runs.
            Callback onLoop = _onLoop;
            onLoop();
        }
        ++_currentLoopCount;
    }
    const float end = cut.start + cut.duration;
    if (_frame > end) {
        if (cut.nextCutName) {
            const std::string nextName = *cut.nextCutName;
            if (const AfterEffectsResource::Cut* next = _resource->FindCut(nextName)) {
                _cut = next;
                _currentLoopCount = 0;
                // The overshoot is carried into the next cut to keep the timing even: with an end
                // of 60 and a next start of 100, frame 62.5 becomes 102.5. The end callback is not
                // called for such a change; it waits for a cut that ends play.
                _frame = next->start + (_frame - end);
            } else {
                Engine::Log::Error("auto transition failed. " + nextName + " is not found.");
                // A missing next cut is treated as the end of play, so the end callback still
                // comes.
                _nextIsEnd = true;
                _frame = end - _endTimeEpsilon;
            }
        } else {
            _nextIsEnd = true;
            // A visibility curve that runs to the cut's end is already false on the end frame
            // itself. Stopping just short, at 59.9921875 for an end of 60, keeps such layers
            // visible in the final picture.
            _frame = end - _endTimeEpsilon;
        }
    }
}

} // namespace AfterEffectsToVelde
