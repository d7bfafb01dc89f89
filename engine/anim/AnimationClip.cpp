#include "engine/anim/AnimationClip.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

void Write(GameObject& object, const AnimatedValue& entry) {
    Transform& transform = object.GetTransform();
    const float v = entry.value;
    const auto setAxis = [v](Vector3 value, int axis) {
        (axis == 0 ? value.x : axis == 1 ? value.y : value.z) = v;
        return value;
    };
    switch (entry.property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ:
        transform.SetLocalPosition(
            setAxis(transform.localPosition(),
                    static_cast<int>(entry.property) - static_cast<int>(AnimatedProperty::LocalPositionX)));
        return;
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ:
        transform.SetLocalScale(setAxis(transform.localScale(), static_cast<int>(entry.property) -
                                                                    static_cast<int>(AnimatedProperty::LocalScaleX)));
        return;
    case AnimatedProperty::LocalRotationX:
    case AnimatedProperty::LocalRotationY:
    case AnimatedProperty::LocalRotationZ:
        transform.SetLocalEulerAngles(
            setAxis(transform.localEulerAngles(),
                    static_cast<int>(entry.property) - static_cast<int>(AnimatedProperty::LocalRotationX)));
        return;
    case AnimatedProperty::AnchoredPositionX:
    case AnimatedProperty::AnchoredPositionY:
    case AnimatedProperty::SizeDeltaX:
    case AnimatedProperty::SizeDeltaY: {
        auto* rect = dynamic_cast<RectTransform*>(&transform);
        if (!rect) {
            return;
        }
        if (entry.property == AnimatedProperty::AnchoredPositionX ||
            entry.property == AnimatedProperty::AnchoredPositionY) {
            Vector2 p = rect->anchoredPosition();
            (entry.property == AnimatedProperty::AnchoredPositionX ? p.x : p.y) = v;
            rect->SetAnchoredPosition(p);
        } else {
            Vector2 s = rect->sizeDelta();
            (entry.property == AnimatedProperty::SizeDeltaX ? s.x : s.y) = v;
            rect->SetSizeDelta(s);
        }
        return;
    }
    case AnimatedProperty::ColorR:
    case AnimatedProperty::ColorG:
    case AnimatedProperty::ColorB:
    case AnimatedProperty::ColorA: {
        Graphic* graphic = object.GetComponent<Graphic>().Get();
        if (!graphic) {
            return;
        }
        Color color = graphic->color();
        switch (entry.property) {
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
        if (CanvasGroup* group = object.GetComponent<CanvasGroup>().Get()) {
            group->SetAlpha(v);
        }
        return;
    case AnimatedProperty::Active:
        if (object.ActiveSelf() != (v >= 0.5f)) {
            object.SetActive(v >= 0.5f);
        }
        return;
    case AnimatedProperty::Sprite:
        if (Image* image = object.GetComponent<Image>().Get()) {
            if (image->sprite() != entry.sprite) {
                image->SetSprite(entry.sprite);
            }
        }
        return;
    }
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const noexcept {
    if (m_keys.empty()) {
        return 0.0f;
    }
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    const auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    const float f = (time - a.time) / span;
    return a.value * (1.0f - f) + b.value * f;
}

float AnimationCurve::EvaluateStep(float time) const noexcept {
    if (m_keys.empty()) {
        return 0.0f;
    }
    const auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    return next == m_keys.begin() ? m_keys.front().value : (next - 1)->value;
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
    const float time = ClipTime(seconds);
    for (const auto& binding : m_bindings) {
        Handle<GameObject> object;
        if (binding.path.empty()) {
            object = Handle<GameObject>(const_cast<GameObject*>(&root));
        } else if (Handle<Transform> found = root.GetTransform().Find(binding.path)) {
            object = found->gameObject();
        } else {
            continue;
        }
        AnimatedValue value{object, binding.property, 0.0f, nullptr};
        if (binding.property == AnimatedProperty::Sprite) {
            if (binding.sprites.empty()) {
                continue;
            }
            const auto next = std::upper_bound(binding.sprites.begin(), binding.sprites.end(), time,
                                               [](float t, const SpriteKeyframe& key) { return t < key.time; });
            value.sprite = next == binding.sprites.begin() ? binding.sprites.front().sprite : (next - 1)->sprite;
        } else if (binding.property == AnimatedProperty::Active) {
            value.value = binding.curve.EvaluateStep(time);
        } else {
            value.value = binding.curve.Evaluate(time);
        }
        pose.push_back(std::move(value));
    }
}

void AnimationClip::SampleAnimation(const GameObject& root, float seconds) const {
    AnimationPose pose;
    Sample(root, seconds, pose);
    Apply(pose);
}

void AnimationClip::Apply(const AnimationPose& pose) {
    for (const auto& entry : pose) {
        GameObject* object = entry.object.Get();
        if (object && !object->IsDestroying()) {
            Write(*object, entry);
        }
    }
}

} // namespace Engine
