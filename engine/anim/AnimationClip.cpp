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
#include <cmath>
#include <utility>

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

// The index of the first key after `time`, as std::upper_bound finds it:
// tried at `hint` and at the key after it first, then searched for; `hint`
// is left at the answer.
template <class Key>
[[gnu::always_inline]] inline std::size_t NextKey(const std::vector<Key>& keys, float time,
                                                  std::uint32_t& hint) noexcept {
    const std::size_t count = keys.size();
    const auto isNext = [&](std::size_t i) {
        return i <= count && (i == 0 || keys[i - 1].time <= time) && (i == count || time < keys[i].time);
    };
    std::size_t next = hint;
    if (!isNext(next)) {
        next = static_cast<std::size_t>(hint) + 1;
        if (!isNext(next)) {
            next = static_cast<std::size_t>(
                std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; }) -
                keys.begin());
        }
    }
    hint = static_cast<std::uint32_t>(next);
    return next;
}

// The value of linear `keys` (at least one) at `time`, searched from `hint`.
[[gnu::always_inline]] inline float Linear(const std::vector<Keyframe>& keys, float time,
                                           std::uint32_t& hint) noexcept {
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t next = NextKey(keys, time, hint);
    const Keyframe& b = keys[next];
    const Keyframe& a = keys[next - 1];
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    const float f = (time - a.time) / span;
    return a.value * (1.0f - f) + b.value * f;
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
    return m_keys.empty() ? 0.0f : Linear(m_keys, time, hint);
}

float AnimationCurve::EvaluateStep(float time, std::uint32_t& hint) const noexcept {
    if (m_keys.empty()) {
        return 0.0f;
    }
    const std::size_t next = NextKey(m_keys, time, hint);
    return next == 0 ? m_keys.front().value : m_keys[next - 1].value;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::isfinite(length) ? std::max(length, 0.0f) : 0.0f), m_loop(loop) {}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    if (property == AnimatedProperty::Sprite) {
        throw ArgumentException("A sprite curve is added with AddSpriteCurve.");
    }
    for (auto& binding : m_bindings) {
        if (binding.path == path && binding.property == property) {
            binding.curve = std::move(curve);
            return *this;
        }
    }
    m_bindings.push_back(Binding{std::move(path), property, std::move(curve), {}});
    return *this;
}

AnimationClip& AnimationClip::AddSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SpriteKeyframe& a, const SpriteKeyframe& b) { return a.time < b.time; });
    for (auto& binding : m_bindings) {
        if (binding.path == path && binding.property == AnimatedProperty::Sprite) {
            binding.sprites = std::move(keys);
            return *this;
        }
    }
    m_bindings.push_back(Binding{std::move(path), AnimatedProperty::Sprite, {}, std::move(keys)});
    return *this;
}

float AnimationClip::ClipTime(float seconds) const noexcept {
    if (!(seconds > 0.0f) || m_length <= 0.0f) {
        return 0.0f;
    }
    if (!m_loop) {
        return std::min(seconds, m_length);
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
    ++bindings.m_lookups;
    // Hints kept from before are checked where they are used.
    bindings.Resize(m_bindings.size());
    AnimationBindings::Target* const targets = bindings.Targets();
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
        target.handle = Handle<GameObject>(object);
        target.component = object ? FindTarget(*object, binding.property) : nullptr;
    }
}

void AnimationClip::Update(const GameObject& root, AnimationBindings& bindings) const {
    const std::uint64_t generation = Detail::HierarchyGeneration();
    if (bindings.m_clip != this || bindings.m_root != &root || bindings.m_count != m_bindings.size() ||
        (bindings.m_checkedAt != generation && bindings.m_shape != root.subtreeShape())) {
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
        value = keys.empty() ? 0.0f : Linear(keys, time, hint);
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
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        AnimationBindings::Target& target = targets[i];
        float value = 0.0f;
        const std::shared_ptr<Sprite>* sprite = nullptr;
        if (target.object && ValueAt(m_bindings[i], time, target.hint, value, sprite)) {
            pose.push_back(AnimatedValue{target.handle, m_bindings[i].property, value, sprite ? *sprite : nullptr,
                                         target.component, generation});
        }
    }
}

void AnimationClip::SampleAnimation(const GameObject& root, float seconds, AnimationBindings& bindings) const {
    Update(root, bindings);
    const float time = ClipTime(seconds);
    // The targets are current now; a write that changes the shape of any tree
    // (an object switched on runs its OnEnable) makes the rest be looked up.
    const std::uint64_t generation = Detail::HierarchyGeneration();
    AnimationBindings::Target* const targets = bindings.Targets();
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        AnimationBindings::Target& target = targets[i];
        float value = 0.0f;
        const std::shared_ptr<Sprite>* sprite = &s_noSprite;
        if (!target.object || !ValueAt(m_bindings[i], time, target.hint, value, sprite)) {
            continue;
        }
        if (Detail::HierarchyGeneration() == generation) {
            // Every object and component found is still there.
            if (!target.object->IsDestroying()) {
                Write(*target.object, m_bindings[i].property, value, *sprite, target.component);
            }
            continue;
        }
        // Every object was found before the first write, as by Sample; one
        // that a write has deleted since is skipped.
        WriteLive(target.handle.Get(), m_bindings[i].property, value, *sprite, target.component, generation);
    }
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
