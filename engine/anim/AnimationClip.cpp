#include "engine/anim/AnimationClip.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {
namespace {

// What a curve other than a sprite curve writes as its sprite.
const std::shared_ptr<Sprite> s_noSprite;

// The component `property` writes to on `object`: null when the object has
// none, and for the active flag, which is the object's own.
Component* FindTarget(GameObject& object, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ:
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ:
    case AnimatedProperty::LocalRotationX:
    case AnimatedProperty::LocalRotationY:
    case AnimatedProperty::LocalRotationZ:
        return &object.GetTransform();
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY:
        return dynamic_cast<RectTransform*>(&object.GetTransform());
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
        return object.GetComponent<Graphic>().Get();
    case AnimatedProperty::CanvasGroupAlpha:
        return object.GetComponent<CanvasGroup>().Get();
    case AnimatedProperty::Sprite:
        return object.GetComponent<Image>().Get();
    case AnimatedProperty::Active:
        return nullptr;
    }
    return nullptr;
}

// Writes `v` (or `sprite`) to `object`, through `target`, its FindTarget.
// Inlined into the sampling loop, where the property's case is picked by a
// jump and the target's fields are read straight away.
[[gnu::always_inline]] inline void Write(GameObject& object, AnimatedProperty property, float v,
                                         const std::shared_ptr<Sprite>& sprite, Component* target) {
    const auto setAxis = [v](Vector3 value, int axis) {
        (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
        return value;
    };
    switch (property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ: {
        auto& transform = *static_cast<Transform*>(target);
        transform.SetLocalPosition(
            setAxis(transform.localPosition(),
                    static_cast<int>(property) - static_cast<int>(AnimatedProperty::LocalPositionX)));
        return;
    }
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ: {
        auto& transform = *static_cast<Transform*>(target);
        transform.SetLocalScale(setAxis(transform.localScale(),
                                        static_cast<int>(property) - static_cast<int>(AnimatedProperty::LocalScaleX)));
        return;
    }
    case AnimatedProperty::LocalRotationX:
    case AnimatedProperty::LocalRotationY:
    case AnimatedProperty::LocalRotationZ: {
        auto& transform = *static_cast<Transform*>(target);
        transform.SetLocalEulerAngles(
            setAxis(transform.localEulerAngles(),
                    static_cast<int>(property) - static_cast<int>(AnimatedProperty::LocalRotationX)));
        return;
    }
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY: {
        auto* rect = static_cast<RectTransform*>(target);
        if (!rect) {
            return;
        }
        if (property == AnimatedProperty::AnchoredPositionX || property == AnimatedProperty::AnchoredPositionY) {
            Vector2 p = rect->anchoredPosition();
            (property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = v;
            rect->SetAnchoredPosition(p);
        } else {
            Vector2 s = rect->sizeDelta();
            (property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
            rect->SetSizeDelta(s);
        }
        return;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA: {
        auto* graphic = static_cast<Graphic*>(target);
        if (!graphic) {
            return;
        }
        Color color = graphic->color();
        switch (property) {
        case AnimatedProperty::ColorR:
            color.r = v;
            break;
        case AnimatedProperty::ColorG:
            color.g = v;
            break;
        case AnimatedProperty::ColorB:
            color.b = v;
            break;
        default:
            color.a = v;
            break;
        }
        if (!(color == graphic->color())) {
            graphic->SetColor(color);
        }
        return;
    }
    case AnimatedProperty::CanvasGroupAlpha:
        if (auto* group = static_cast<CanvasGroup*>(target)) {
            group->SetAlpha(v);
        }
        return;
    case AnimatedProperty::Active:
        if (object.ActiveSelf() != (v >= 0.5f)) {
            object.SetActive(v >= 0.5f);
        }
        return;
    case AnimatedProperty::Sprite:
        if (auto* image = static_cast<Image*>(target)) {
            if (image->sprite() != sprite) {
                image->SetSprite(sprite);
            }
        }
        return;
    }
}

// Writes a value to `object` unless it is gone or being destroyed. `target`
// is its component as found under the hierarchy generation `foundAt`; a
// write can change the trees (an object switched on runs its OnEnable), and
// once they have changed the component is looked up again.
void WriteLive(GameObject* object, AnimatedProperty property, float value, const std::shared_ptr<Sprite>& sprite,
               Component* target, std::uint64_t foundAt) {
    if (object && !object->IsDestroying()) {
        const bool current = foundAt != 0 && foundAt == Detail::HierarchyGeneration();
        Write(*object, property, value, sprite, current ? target : FindTarget(*object, property));
    }
}

// The index of the first key after `time` among `count` keys, as
// std::upper_bound finds it: tried at `hint` and at the key after it first,
// then searched for; `hint` is left at the answer.
template <class Key>
[[gnu::always_inline]] inline bool IsNextKey(const Key* keys, std::size_t count, float time, std::size_t i) noexcept {
    return i <= count && (i == 0 || keys[i - 1].time <= time) && (i == count || time < keys[i].time);
}

template <class Key>
[[gnu::always_inline]] inline std::size_t NextKey(const Key* keys, std::size_t count, float time,
                                                  std::uint32_t& hint) noexcept {
    std::size_t next = hint;
    if (!IsNextKey(keys, count, time, next)) {
        next = static_cast<std::size_t>(hint) + 1;
        if (!IsNextKey(keys, count, time, next)) {
            next = static_cast<std::size_t>(
                std::upper_bound(keys, keys + count, time, [](float t, const Key& key) { return t < key.time; }) -
                keys);
        }
    }
    hint = static_cast<std::uint32_t>(next);
    return next;
}

template <class Key>
[[gnu::always_inline]] inline std::size_t NextKey(const std::vector<Key>& keys, float time,
                                                  std::uint32_t& hint) noexcept {
    return NextKey(keys.data(), keys.size(), time, hint);
}

// Whether key `i` is the first after `time` among `count` keys, for a time
// strictly between the first and the last key's: one of keys 1 to count - 1.
[[gnu::always_inline]] inline bool IsInnerNextKey(const Keyframe* keys, std::size_t count, float time,
                                                  std::size_t i) noexcept {
    return i - 1 < count - 1 && keys[i - 1].time <= time && time < keys[i].time;
}

// The value of `count` linear keys at `time` (0 without keys), searched from
// `hint`.
[[gnu::always_inline]] inline float Linear(const Keyframe* keys, std::size_t count, float time,
                                           std::uint32_t& hint) noexcept {
    if (count == 0) {
        return 0.0f;
    }
    if (time <= keys[0].time) {
        return keys[0].value;
    }
    // A time that is not a number holds the last value, as for a step curve,
    // instead of being searched for among the keys.
    if (!(time < keys[count - 1].time)) {
        return keys[count - 1].value;
    }
    // Strictly between the first and the last key's times, so the next key
    // is one of keys 1 to count - 1: between two keys only, the second.
    std::size_t next = 1;
    if (count > 2) {
        next = hint;
        if (!IsInnerNextKey(keys, count, time, next)) {
            next = static_cast<std::size_t>(hint) + 1;
            if (!IsInnerNextKey(keys, count, time, next)) {
                next = static_cast<std::size_t>(
                    std::upper_bound(keys, keys + count, time,
                                     [](float t, const Keyframe& key) { return t < key.time; }) -
                    keys);
            }
            hint = static_cast<std::uint32_t>(next);
        }
    }
    const Keyframe& b = keys[next];
    const Keyframe& a = keys[next - 1];
    // a.time <= time < b.time: the keys' times differ, and so their
    // difference is not 0.
    const float f = (time - a.time) / (b.time - a.time);
    return a.value * (1.0f - f) + b.value * f;
}

// What writes `property`, and which of its value's axes it is.
std::pair<int, std::uint8_t> WriteOf(AnimatedProperty property) noexcept {
    const auto offset = [property](AnimatedProperty first) {
        return static_cast<std::uint8_t>(static_cast<int>(property) - static_cast<int>(first));
    };
    switch (property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ:
        return {0, offset(AnimatedProperty::LocalPositionX)};
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ:
        return {1, offset(AnimatedProperty::LocalScaleX)};
    case AnimatedProperty::LocalRotationX:
    case AnimatedProperty::LocalRotationY:
    case AnimatedProperty::LocalRotationZ:
        return {2, offset(AnimatedProperty::LocalRotationX)};
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
        return {3, offset(AnimatedProperty::AnchoredPositionX)};
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY:
        return {4, offset(AnimatedProperty::SizeDeltaX)};
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA:
        return {5, offset(AnimatedProperty::ColorR)};
    case AnimatedProperty::CanvasGroupAlpha:
        return {6, 0};
    default:
        return {7, 0};
    }
}

// `value` with the axes in `axes` (bit i for its field i) set to `values`,
// one for each, in the order of the fields.
template <unsigned axes, class Value>
[[gnu::always_inline]] inline Value WithAxes(Value value, const float* values) noexcept {
    constexpr std::size_t kFields = sizeof(Value) / sizeof(float);
    float fields[kFields];
    std::memcpy(fields, &value, sizeof value);
    [&]<std::size_t... field>(std::index_sequence<field...>) {
        ((((axes >> field) & 1u) != 0 ? void(fields[field] = values[std::popcount(axes & ((1u << field) - 1u))])
                                      : void()),
         ...);
    }
    (std::make_index_sequence<kFields>());
    std::memcpy(&value, fields, sizeof value);
    return value;
}

// `value` with its y set to `y`: the y of an anchored position alone, as a
// number rising is written, made into the pair in registers, where WithAxes
// would take the kept x through a general register.
[[gnu::always_inline]] inline Vector2 WithY(Vector2 value, float y) noexcept {
#if defined(__SSE2__)
    const __m128 pair = _mm_unpacklo_ps(_mm_set_ss(value.x), _mm_set_ss(y));
    return std::bit_cast<Vector2>(_mm_cvtsd_f64(_mm_castps_pd(pair)));
#else
    return {value.x, y};
#endif
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const noexcept {
    std::uint32_t hint = 0;
    return Evaluate(time, hint);
}

float AnimationCurve::EvaluateStep(float time) const noexcept {
    std::uint32_t hint = 0;
    return EvaluateStep(time, hint);
}

float AnimationCurve::Evaluate(float time, std::uint32_t& hint) const noexcept {
    return Linear(m_keys.data(), m_keys.size(), time, hint);
}

float AnimationCurve::EvaluateStep(float time, std::uint32_t& hint) const noexcept {
    if (m_keys.empty()) {
        return 0.0f;
    }
    const std::size_t next = NextKey(m_keys, time, hint);
    return next == 0 ? m_keys.front().value : m_keys[next - 1].value;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::isfinite(length) && length > 0.0f ? length : 0.0f), m_loop(loop) {
    Compile();
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    if (property == AnimatedProperty::Sprite) {
        throw ArgumentException("A sprite curve is added with AddSpriteCurve.");
    }
    const auto same = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& binding) {
        return binding.path == path && binding.property == property;
    });
    if (same != m_bindings.end()) {
        same->curve = std::move(curve);
    } else {
        m_bindings.push_back(Binding{std::move(path), property, std::move(curve), {}});
    }
    Compile();
    return *this;
}

AnimationClip& AnimationClip::AddSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SpriteKeyframe& a, const SpriteKeyframe& b) { return a.time < b.time; });
    const auto same = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const Binding& binding) {
        return binding.path == path && binding.property == AnimatedProperty::Sprite;
    });
    if (same != m_bindings.end()) {
        same->sprites = std::move(keys);
    } else {
        m_bindings.push_back(Binding{std::move(path), AnimatedProperty::Sprite, {}, std::move(keys)});
    }
    Compile();
    return *this;
}

void AnimationClip::Compile() {
    static_assert(static_cast<int>(Into::Single) == 7, "WriteOf numbers the writes in their order");
    m_curveCount = static_cast<std::uint32_t>(m_bindings.size());
    m_steps.clear();
    bool opensObject = true;
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const Binding& binding = m_bindings[i];
        const auto [write, axis] = WriteOf(binding.property);
        const std::vector<Keyframe>& keys = binding.curve.keys();
        const bool sameObject = i > 0 && m_bindings[i - 1].path == binding.path;
        // The axes of one value are distinct (a second curve for a property
        // replaces the first), so a step never has more than kMaxAxes.
        if (!sameObject || opensObject || m_steps.back().write != static_cast<Into>(write) ||
            m_steps.back().write == Into::Single) {
            Step step;
            step.binding = static_cast<std::uint32_t>(i);
            step.count = 0;
            step.write = static_cast<Into>(write);
            step.opensObject = !sameObject || opensObject;
            m_steps.push_back(step);
        }
        Step& step = m_steps.back();
        // The step's curves in the order of the axes they key.
        std::size_t at = step.count;
        for (; at > 0 && step.axes[at - 1] > axis; --at) {
            step.keys[at] = step.keys[at - 1];
            step.keyCounts[at] = step.keyCounts[at - 1];
            step.axes[at] = step.axes[at - 1];
            step.curves[at] = step.curves[at - 1];
            step.last[at] = step.last[at - 1];
        }
        step.keys[at] = keys.data();
        step.keyCounts[at] = static_cast<std::uint32_t>(keys.size());
        step.axes[at] = axis;
        step.curves[at] = step.count;
        step.last[at] = keys.empty() ? 0.0f : keys.back().value;
        if (!keys.empty()) {
            step.end = std::max(step.end, keys.back().time);
        }
        step.mask = static_cast<std::uint8_t>(step.mask | (1u << axis));
        ++step.count;
        // Switching an object on or off runs its components' code, and any
        // object may be marked for deletion by it.
        opensObject = step.write == Into::Single;
    }
    Step last;
    last.run = &RunNone;
    m_steps.push_back(last);
    // Indexed by the write.
    static constexpr Routines (*kRoutinesOf[])(unsigned) = {
        &RoutinesOf<Into::Position>, &RoutinesOf<Into::Scale>, &RoutinesOf<Into::Rotation>, &RoutinesOf<Into::Anchored>,
        &RoutinesOf<Into::Size>,     &RoutinesOf<Into::Color>, &RoutinesOf<Into::Group>,
    };
    std::size_t nextOpen = m_steps.size() - 1;
    for (std::size_t i = m_steps.size() - 1; i-- > 0;) {
        Step& step = m_steps[i];
        step.run = step.write == Into::Single ? &RunSingle : kRoutinesOf[static_cast<int>(step.write)](step.mask).run;
        step.skip = static_cast<std::uint32_t>(nextOpen - i);
        if (step.opensObject) {
            nextOpen = i;
        }
    }
    // The values of the curves as they were are no longer read.
    StopHolding();
    m_held.reset();
    m_heldPause = 0;
    m_heldSteps.clear();
    m_firstHeldRunAllThere = nullptr;
    const bool holds =
        m_curveCount > 0 && m_curveCount <= kMaxHeldCurves &&
        std::none_of(m_steps.begin(), m_steps.end() - 1, [](const Step& step) { return step.write == Into::Single; });
    if (!holds) {
        return;
    }
    std::uint32_t values = 0;
    for (const Step& step : m_steps) {
        HeldStep held;
        held.run = &step == &m_steps.back() ? &RunHeldNone : kRoutinesOf[static_cast<int>(step.write)](step.mask).held;
        held.binding = step.binding;
        held.skip = step.skip;
        held.values = values;
        held.opensObject = step.opensObject;
        m_heldSteps.push_back(held);
        values += step.count;
    }
    m_firstHeldRunAllThere = m_heldSteps.front().run;
    FuseHeldRuns();
}

[[gnu::always_inline]] inline float AnimationClip::HeldWithin(float seconds) const noexcept {
    // Seconds up to the length, then none for seconds that are not above
    // 0 (nor a number): a length of 0 is +0 (see the constructor), the time
    // then too. Two steps without a branch.
    const float within = std::min(seconds, m_length);
    return within > 0.0f ? within : 0.0f;
}

float AnimationClip::ClipTime(float seconds) const noexcept {
    if (!m_loop || !(seconds > 0.0f) || m_length <= 0.0f) {
        return HeldWithin(seconds);
    }
    return std::fmod(seconds, m_length);
}

void AnimationClip::Sample(const GameObject& root, float seconds, AnimationPose& pose) const {
    // Looked up afresh each time, into room kept between calls (sampling runs
    // no code of others, so no call comes in between).
    static AnimationBindings s_scratch;
    s_scratch.Reset();
    Sample(root, seconds, pose, s_scratch);
}

void AnimationClip::Bind(const GameObject& root, AnimationBindings& bindings) const {
    bindings.m_clip = this;
    bindings.m_root = &root;
    bindings.m_shape = root.subtreeShape();
    bindings.ForgetHeld();
    ++bindings.m_lookups;
    // Hints kept from before are checked where they are used.
    bindings.Resize(m_bindings.size());
    AnimationBindings::Target* const targets = bindings.Targets();
    Handle<GameObject>* const handles = bindings.Handles();
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        const Binding& binding = m_bindings[i];
        AnimationBindings::Target& target = targets[i];
        GameObject* object = nullptr;
        if (binding.path.empty()) {
            object = const_cast<GameObject*>(&root);
        } else if (i > 0 && m_bindings[i - 1].path == binding.path) {
            object = targets[i - 1].object;
        } else if (Handle<Transform> found = root.GetTransform().Find(binding.path)) {
            object = found->gameObject().Get();
        }
        target.object = object;
        handles[i] = Handle<GameObject>(object);
        target.component = object ? FindTarget(*object, binding.property) : nullptr;
    }
}

[[gnu::always_inline]] inline bool AnimationClip::Stale(const GameObject& root, const AnimationBindings& bindings,
                                                        std::uint64_t generation) const {
    return !Binds(root, bindings) || StaleBound(bindings, generation);
}

[[gnu::always_inline]] inline bool AnimationClip::StaleBound(const AnimationBindings& bindings,
                                                             std::uint64_t generation) const {
    return bindings.m_count != m_curveCount ||
           (bindings.m_checkedAt != generation && bindings.m_shape != bindings.m_root->subtreeShape());
}

[[gnu::always_inline]] inline void AnimationClip::Update(const GameObject& root, AnimationBindings& bindings) const {
    const std::uint64_t generation = Detail::HierarchyGeneration();
    if (Stale(root, bindings, generation)) {
        Bind(root, bindings);
    }
    bindings.m_checkedAt = generation;
}

[[gnu::always_inline]] inline bool AnimationClip::ValueAt(const Binding& binding, float time, std::uint32_t& hint,
                                                          float& value, const std::shared_ptr<Sprite>*& sprite) {
    if (binding.property == AnimatedProperty::Sprite) {
        if (binding.sprites.empty()) {
            return false;
        }
        const std::size_t next = NextKey(binding.sprites, time, hint);
        sprite = &binding.sprites[next == 0 ? 0 : next - 1].sprite;
    } else if (binding.property == AnimatedProperty::Active) {
        value = binding.curve.EvaluateStep(time, hint);
    } else {
        const std::vector<Keyframe>& keys = binding.curve.keys();
        value = Linear(keys.data(), keys.size(), time, hint);
    }
    return true;
}

void AnimationClip::Sample(const GameObject& root, float seconds, AnimationPose& pose,
                           AnimationBindings& bindings) const {
    Update(root, bindings);
    // The targets are current now, and stay so while the trees keep their
    // shape.
    const std::uint64_t generation = Detail::HierarchyGeneration();
    const float time = ClipTime(seconds);
    AnimationBindings::Target* const targets = bindings.Targets();
    std::uint32_t* const hints = bindings.Hints();
    const Handle<GameObject>* const handles = bindings.Handles();
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        AnimationBindings::Target& target = targets[i];
        float value = 0.0f;
        const std::shared_ptr<Sprite>* sprite = nullptr;
        if (target.object && ValueAt(m_bindings[i], time, hints[i], value, sprite)) {
            pose.push_back(AnimatedValue{handles[i], m_bindings[i].property, value, sprite ? *sprite : nullptr,
                                         target.component, generation});
        }
    }
}

[[gnu::always_inline]] inline bool AnimationClip::Gone(const AnimationBindings::Target& target) noexcept {
    return !target.object || target.object->IsDestroying();
}

template <class AnyStep>
[[gnu::always_inline]] inline bool AnimationClip::Closed(const AnyStep& step,
                                                         const AnimationBindings::Target* targets) noexcept {
    return step.opensObject && Gone(targets[step.binding]);
}

namespace {

// The values of a step's `count` curves at clip time `time` (a number), in
// the order of the axes: `last` past `end`, else read from the keys, each
// curve from its hint among `hints`.
template <class Step>
[[gnu::always_inline]] inline void ReadStep(const Step& step, std::size_t count, float time, std::uint32_t* hints,
                                            float* values) noexcept {
    if (time > step.end) {
        // Every curve holds its last value (as Linear finds it).
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = step.last[i];
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = Linear(step.keys[i], step.keyCounts[i], time, hints[step.curves[i]]);
        }
    }
}

} // namespace

template <AnimationClip::Into write, unsigned axes, bool there>
[[gnu::always_inline]] inline void AnimationClip::WriteStep(Component* component, const float* values) noexcept {
    if constexpr (write == Into::Position) {
        auto& transform = *static_cast<Transform*>(component);
        transform.SetLocalPosition(WithAxes<axes>(transform.localPosition(), values));
    } else if constexpr (write == Into::Scale && axes == 3) {
        static_cast<Transform*>(component)->SetLocalScaleXY({values[0], values[1]});
    } else if constexpr (write == Into::Scale) {
        auto& transform = *static_cast<Transform*>(component);
        transform.SetLocalScale(WithAxes<axes>(transform.localScale(), values));
    } else if constexpr (write == Into::Rotation) {
        auto& transform = *static_cast<Transform*>(component);
        transform.SetLocalEulerAngles(WithAxes<axes>(transform.localEulerAngles(), values));
    } else if constexpr (write == Into::Anchored && axes == 2) {
        if (auto* rect = static_cast<RectTransform*>(component); there || rect) {
            rect->SetAnchoredPosition(WithY(rect->anchoredPosition(), values[0]));
        }
    } else if constexpr (write == Into::Anchored) {
        if (auto* rect = static_cast<RectTransform*>(component); there || rect) {
            rect->SetAnchoredPosition(WithAxes<axes>(rect->anchoredPosition(), values));
        }
    } else if constexpr (write == Into::Size) {
        if (auto* rect = static_cast<RectTransform*>(component); there || rect) {
            rect->SetSizeDelta(WithAxes<axes>(rect->sizeDelta(), values));
        }
    } else if constexpr (write == Into::Color) {
        if (auto* graphic = static_cast<Graphic*>(component); there || graphic) {
            if constexpr (axes == 8) {
                graphic->SetColorAlpha(values[0]);
            } else {
                graphic->SetColor(WithAxes<axes>(graphic->color(), values));
            }
        }
    } else if constexpr (write == Into::Group) {
        if (auto* group = static_cast<CanvasGroup*>(component); there || group) {
            group->SetAlpha(values[0]);
        }
    }
}

template <AnimationClip::Into write, unsigned axes>
void AnimationClip::Run(const Step* at, const Pass& pass) {
    constexpr auto count = static_cast<std::size_t>(std::popcount(axes));
    if (Closed(*at, pass.targets)) {
        const Step* const next = at + at->skip;
        return next->run(next, pass);
    }
    const Step& step = *at;
    float values[count];
    ReadStep(step, count, pass.time, pass.hints + step.binding, values);
    WriteStep<write, axes>(pass.targets[step.binding].component, values);
    // These writes run no code of others: every object and component found
    // is still there after them.
    const Step* const next = at + 1;
    return next->run(next, pass);
}

template <AnimationClip::Into write, unsigned axes>
void AnimationClip::RunHeld(const HeldStep* at, AnimationBindings::Target* targets, const float* values) {
    if (Closed(*at, targets)) {
        const HeldStep* const next = at + at->skip;
        return next->run(next, targets, values);
    }
    WriteStep<write, axes>(targets[at->binding].component, values + at->values);
    const HeldStep* const next = at + 1;
    return next->run(next, targets, values);
}

void AnimationClip::RunHeldNone(const HeldStep*, AnimationBindings::Target*, const float*) {}

template <bool allThere, AnimationClip::Into write, unsigned axes, std::size_t curve>
[[gnu::always_inline]] inline void AnimationClip::WriteHeld(HeldWrite<write, axes, curve>,
                                                            const AnimationBindings::Target* targets,
                                                            const float* values) noexcept {
    WriteStep<write, axes, allThere>(targets[curve].component, values + curve);
}

template <bool allThere, class... Writes>
[[gnu::always_inline]] inline void AnimationClip::WriteHeldRun(HeldWrites<Writes...>,
                                                               const AnimationBindings::Target* targets,
                                                               const float* values) noexcept {
    (WriteHeld<allThere>(Writes{}, targets, values), ...);
}

// Flattened: the writes' setters are inlined into the run, so that a frame
// of the popups calls nothing but the run.
template <bool ends, AnimationClip::RunStart start, class Writes>
[[gnu::flatten]] void AnimationClip::RunHeldRun(const HeldStep* at, AnimationBindings::Target* targets,
                                                const float* values) {
    constexpr bool allThere = start == RunStart::FirstAllThere;
    constexpr bool first = start == RunStart::First || allThere;
    const std::uint32_t curve = first ? 0 : at->binding;
    // Only the first step of the run opens its object, if any step does;
    // its skip passes the whole run, to the last step when the run ends the
    // sample.
    if (start != RunStart::Within && (allThere ? targets[curve].object->IsDestroying() : Gone(targets[curve]))) {
        if constexpr (!ends) {
            const HeldStep* const next = at + at->skip;
            return next->run(next, targets, values);
        }
        return;
    }
    WriteHeldRun<allThere>(Writes{}, targets + curve, values + (first ? 0 : at->values));
    if constexpr (!ends) {
        const HeldStep* const next = at + Writes::kSteps;
        return next->run(next, targets, values);
    }
}

template <class Writes>
constexpr std::array<std::array<AnimationClip::RunHeldStep, 4>, 2> AnimationClip::RoutinesOfRun() noexcept {
    return {{{&RunHeldRun<false, RunStart::Within, Writes>, &RunHeldRun<false, RunStart::Opens, Writes>,
              &RunHeldRun<false, RunStart::First, Writes>, &RunHeldRun<false, RunStart::FirstAllThere, Writes>},
             {&RunHeldRun<true, RunStart::Within, Writes>, &RunHeldRun<true, RunStart::Opens, Writes>,
              &RunHeldRun<true, RunStart::First, Writes>, &RunHeldRun<true, RunStart::FirstAllThere, Writes>}}};
}

void AnimationClip::FuseHeldRuns() {
    // A run: its routines, by whether it ends the sample and where it
    // starts, and the write and axes of each of its steps.
    struct Run {
        std::array<std::array<RunHeldStep, 4>, 2> routines;
        std::size_t count;
        std::array<Into, 3> writes;
        std::array<std::uint8_t, 3> masks;
    };
    // An interface element that rises, pops in and fades: the y of its
    // anchored position, its scale's x and y, its alpha. The scale and the
    // alpha are written first: placing a rectangle by its anchored position
    // reads its parent's rectangle only, which neither of them changes, and
    // each of the writes that changes its value counts one change of the
    // object's placement, so the object ends as in the order of the steps.
    // With the position last, a run that ends the sample makes no call but
    // the one placing the rectangle after its parent changed, as its last
    // act, and so needs no frame of its own.
    using Rises =
        HeldWrites<HeldWrite<Into::Scale, 3, 1>, HeldWrite<Into::Color, 8, 3>, HeldWrite<Into::Anchored, 2, 0>>;
    static constexpr Run kRuns[] = {
        {RoutinesOfRun<Rises>(), 3, {Into::Anchored, Into::Scale, Into::Color}, {2, 3, 8}},
    };
    // The last step ends the sample and starts no run. A run may start at
    // any step; the ones after its first open no object, so that a step
    // found closed passes over all of them (a skip lands on a step that
    // opens one), and their own routines are never reached. Its steps'
    // curves and values follow on from the first step's, as the run reads
    // them (the way the steps are made, they always do).
    const std::size_t steps = m_steps.size() - 1;
    for (std::size_t first = 0; first < steps; ++first) {
        for (const Run& run : kRuns) {
            bool matches = first + run.count <= steps;
            std::uint32_t curve = m_steps[first].binding;
            std::uint32_t value = m_heldSteps[first].values;
            for (std::size_t i = 0; matches && i < run.count; ++i) {
                const Step& step = m_steps[first + i];
                matches = step.write == run.writes[i] && step.mask == run.masks[i] && (i == 0 || !step.opensObject) &&
                          step.binding == curve && m_heldSteps[first + i].values == value;
                curve += step.count;
                value += step.count;
            }
            if (matches) {
                const Step& step = m_steps[first];
                const RunStart start = !step.opensObject ? RunStart::Within
                                       : step.binding == 0 && m_heldSteps[first].values == 0 ? RunStart::First
                                                                                             : RunStart::Opens;
                const auto& routines = run.routines[first + run.count == steps];
                m_heldSteps[first].run = routines[static_cast<std::size_t>(start)];
                if (first == 0) {
                    m_firstHeldRunAllThere = routines[static_cast<std::size_t>(RunStart::FirstAllThere)];
                }
                first += run.count - 1;
                break;
            }
        }
    }
}

template <AnimationClip::Into write>
constexpr std::size_t AnimationClip::FieldsOf() noexcept {
    return write == Into::Group ? 1 : write == Into::Anchored || write == Into::Size ? 2 : write == Into::Color ? 4 : 3;
}

template <AnimationClip::Into write>
AnimationClip::Routines AnimationClip::RoutinesOf(unsigned axes) noexcept {
    return [axes]<std::size_t... set>(std::index_sequence<set...>) {
        constexpr Routines kRoutines[] = {
            Routines{&Run<write, static_cast<unsigned>(set + 1)>, &RunHeld<write, static_cast<unsigned>(set + 1)>}...};
        return kRoutines[axes - 1];
    }
    (std::make_index_sequence<(std::size_t{1} << FieldsOf<write>()) - 1>());
}

void AnimationClip::WriteLiveFrom(std::size_t from, std::size_t to, AnimationBindings& bindings, float time,
                                  std::uint64_t foundAt) const {
    AnimationBindings::Target* const targets = bindings.Targets();
    std::uint32_t* const hints = bindings.Hints();
    const Handle<GameObject>* const handles = bindings.Handles();
    for (std::size_t i = from; i < to; ++i) {
        AnimationBindings::Target& target = targets[i];
        float value = 0.0f;
        const std::shared_ptr<Sprite>* sprite = &s_noSprite;
        if (target.object && ValueAt(m_bindings[i], time, hints[i], value, sprite)) {
            // Every object was found before the first write, as by Sample; one
            // that a write has deleted since is skipped.
            WriteLive(handles[i].Get(), m_bindings[i].property, value, *sprite, target.component, foundAt);
        }
    }
}

void AnimationClip::RunSingle(const Step* at, const Pass& pass) {
    if (Closed(*at, pass.targets)) {
        const Step* const next = at + at->skip;
        return next->run(next, pass);
    }
    const Step& step = *at;
    const AnimationClip& clip = *pass.clip;
    const AnimationBindings::Target& target = pass.targets[step.binding];
    const Binding& binding = clip.m_bindings[step.binding];
    // The write may run code that gives the clip curves, which makes its steps
    // again elsewhere: nothing of this step is read after it.
    const std::size_t rest = step.binding + 1;
    float value = 0.0f;
    const std::shared_ptr<Sprite>* sprite = &s_noSprite;
    if (ValueAt(binding, pass.time, pass.hints[step.binding], value, sprite)) {
        Write(*target.object, binding.property, value, *sprite, target.component);
    }
    AnimationBindings& bindings = *pass.bindings;
    if (Detail::HierarchyGeneration() != pass.generation || clip.m_curveCount != bindings.m_count) {
        // Curves the clip gained meanwhile have no targets yet.
        clip.WriteLiveFrom(rest, std::min<std::size_t>(clip.m_bindings.size(), bindings.m_count), bindings, pass.time,
                           pass.generation);
        return;
    }
    // Code run by the write may have replaced the clip's curves, which makes
    // the same steps again in place.
    const Step* const next = at + 1;
    return next->run(next, pass);
}

void AnimationClip::RunNone(const Step*, const Pass&) {}

[[gnu::always_inline]] inline AnimationClip::HeldValues::Line* AnimationClip::HeldAt(float time,
                                                                                    std::uint32_t* hints) const {
    if (!(time == time)) {
        return nullptr;
    }
    HeldValues* const held = m_held.get();
    if (!held) {
        return Hold(time, hints);
    }
    if (HeldValues::Line* const line = held->Find(std::bit_cast<std::uint32_t>(time))) {
        ++m_heldHits;
        return line;
    }
    return Hold(time, hints);
}

AnimationClip::HeldValues::Line* AnimationClip::Hold(float time, std::uint32_t* hints) const {
    const auto empty = [this](HeldValues& held) {
        for (std::size_t slot = 0; slot < HeldValues::kSlots; ++slot) {
            held.lines[slot].tag = HeldValues::kFree;
        }
        held.used = 0;
        m_heldHits = 0;
        // Bindings noted before may keep a line that is free now: each takes
        // its next sample out of line, where it keeps one in use (NoteHeld).
        ++s_heldChanges;
    };
    if (!m_held) {
        m_held = std::make_unique<HeldValues>();
        m_held->lines = std::make_unique<HeldValues::Line[]>(HeldValues::kSlots);
        empty(*m_held);
        m_heldNow = m_loop ? nullptr : m_held.get();
    }
    HeldValues& held = *m_held;
    // Emptied when half full, so that a search stays short.
    if (held.used >= HeldValues::kSlots / 2) {
        const bool paid = m_heldHits >= held.used;
        empty(held);
        if (!paid) {
            // Most times were read once only: the values are read from the
            // keys for a while (longer each time in a row), then kept again.
            m_heldPause = held.nextPause;
            StopHolding();
            held.nextPause = std::min(held.nextPause * 2, HeldValues::kLongestPause);
            return nullptr;
        }
        held.nextPause = HeldValues::kPause;
    }
    const auto bits = std::bit_cast<std::uint32_t>(time);
    std::size_t slot = HeldValues::Slot(bits);
    while (held.lines[slot].tag != HeldValues::kFree) {
        slot = (slot + 1) % HeldValues::kSlots;
    }
    HeldValues::Line& line = held.lines[slot];
    line.tag = bits;
    // A line's next one is itself until a time follows it: never a line
    // freed since.
    line.next = 0;
    ++held.used;
    for (std::size_t i = 0; i + 1 < m_steps.size(); ++i) {
        const Step& step = m_steps[i];
        ReadStep(step, step.count, time, hints + step.binding, line.values + m_heldSteps[i].values);
    }
    return &line;
}

void AnimationClip::FollowHeld(AnimationBindings& bindings, HeldValues::Line* line) const noexcept {
    if (m_held->Has(bindings.m_heldLine)) {
        bindings.m_heldLine->SetNext(line);
    }
    bindings.m_heldLine = line;
}

// Flattened: a frame's sample of bindings bound already is taken in line.
[[gnu::flatten]] void AnimationClip::SampleAnimation(const GameObject& root, float seconds,
                                                    AnimationBindings& bindings) const {
    if (!Binds(root, bindings)) {
        return SampleOutOfLine(root, seconds, bindings);
    }
    SampleBound(seconds, bindings);
}

[[gnu::always_inline]] inline void AnimationClip::SampleHeld(float seconds, AnimationBindings& bindings) const {
    // The time most often follows the last one as it did before, on the
    // line that one names; else it is searched for. That line is in use (see
    // NoteHeld), so its time is a clip time of a clip that does not loop,
    // from +0 up to the length, each its own clip time: seconds of its bits
    // are its time, and need not be held within the clip first.
    HeldValues::Line* const last = bindings.m_heldLine;
    HeldValues::Line* line = last->Next();
    if (line->tag != std::bit_cast<std::uint32_t>(seconds)) [[unlikely]] {
        // ClipTime for a clip that does not loop: never a NaN.
        const float time = HeldWithin(seconds);
        const auto bits = std::bit_cast<std::uint32_t>(time);
        if (line->tag != bits) {
            line = m_heldNow->Find(bits);
            if (!line) {
                return SampleAt(time, bindings);
            }
            last->SetNext(line);
        }
    }
    ++m_heldHits;
    bindings.m_heldLine = line;
    const HeldStep* const first = m_heldSteps.data();
    return reinterpret_cast<RunHeldStep>(bindings.m_heldRun)(first, bindings.Targets(), line->values);
}

void AnimationClip::SampleNoted(float seconds, AnimationBindings& bindings) const { SampleHeld(seconds, bindings); }

void AnimationClip::SampleBound(float seconds, AnimationBindings& bindings) const {
    // The frame of a clip whose values are held, played on at a time read
    // before, calls nothing but its steps; everything else is out of line.
    const std::uint64_t generation = Detail::HierarchyGeneration();
    const std::uint64_t changes = s_heldChanges;
    if (bindings.m_heldAt != generation + changes) [[unlikely]] {
        // Noted while the values were held as they are now, the bindings are
        // current unless some tree changed shape since, and the root's did.
        if (bindings.m_heldChanges != changes ||
            (bindings.m_checkedAt != generation && bindings.m_shape != bindings.m_root->subtreeShape())) {
            return SampleOutOfLine(*bindings.m_root, seconds, bindings);
        }
        bindings.m_checkedAt = generation;
        bindings.m_heldAt = generation + changes;
    }
    SampleHeld(seconds, bindings);
}

void AnimationClip::SampleOutOfLine(const GameObject& root, float seconds, AnimationBindings& bindings) const {
    Update(root, bindings);
    SampleAt(ClipTime(seconds), bindings);
    NoteHeld(bindings);
}

void AnimationClip::NoteHeld(AnimationBindings& bindings) const noexcept {
    // Current if no write of the sample changed the trees or the clip (a clip
    // whose values are held runs no code of others, but the values may have
    // been read from the keys, the steps' writes included). Noted only with a
    // last line in use, which names one in use as its next (lines are freed
    // all at once, and none noted before stays so): a sample at a time held
    // (SampleBound) then finds no free line there. Bindings whose last line
    // is free are noted at a later sample that keeps one.
    const std::uint64_t generation = Detail::HierarchyGeneration();
    if (m_heldNow && bindings.m_clip == this && bindings.m_count == m_curveCount &&
        bindings.m_checkedAt == generation && m_heldNow->Has(bindings.m_heldLine) &&
        bindings.m_heldLine->tag != HeldValues::kFree) {
        bindings.m_heldRun = reinterpret_cast<void (*)()>(FirstHeldRun(bindings));
        bindings.m_heldChanges = s_heldChanges;
        bindings.m_heldAt = generation + s_heldChanges;
    }
}

AnimationClip::RunHeldStep AnimationClip::FirstHeldRun(const AnimationBindings& bindings) const noexcept {
    // Every held write goes to a component (none is of the active flag).
    const AnimationBindings::Target* const targets = bindings.m_targets;
    const bool allThere = std::all_of(targets, targets + bindings.m_count, [](const AnimationBindings::Target& target) {
        return target.object && target.component;
    });
    return allThere ? m_firstHeldRunAllThere : m_heldSteps.front().run;
}

void AnimationClip::SampleAt(float time, AnimationBindings& bindings) const {
    // The targets are current; a write that changes the shape of any tree
    // (an object switched on runs its OnEnable) makes the rest be looked up.
    if (!m_heldSteps.empty()) {
        if (m_heldPause != 0) {
            if (--m_heldPause == 0 && !m_loop) {
                m_heldNow = m_held.get();
            }
        } else if (HeldValues::Line* const line = HeldAt(time, bindings.Hints())) {
            FollowHeld(bindings, line);
            const HeldStep* const first = m_heldSteps.data();
            return first->run(first, bindings.Targets(), line->values);
        }
    }
    const Pass pass{this, &bindings, bindings.Targets(), bindings.Hints(), time, Detail::HierarchyGeneration()};
    const Step* const first = m_steps.data();
    first->run(first, pass);
}

void AnimationClip::SampleAnimation(const GameObject& root, float seconds) const {
    AnimationPose pose;
    Sample(root, seconds, pose);
    Apply(pose);
}

void AnimationClip::Apply(const AnimationPose& pose) {
    for (const auto& entry : pose) {
        WriteLive(entry.object.Get(), entry.property, entry.value, entry.sprite, entry.target, entry.foundAt);
    }
}

} // namespace Engine
