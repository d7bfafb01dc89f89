/*
 * Turns an entry of the template table into a running effect and ends it once it stops playing.
 * The three play methods differ only in the placing function they hand to Spawn, which copies the
 * template, places it, plays it and appends it to m_effectList. LateUpdate is the ordinary way out
 * of that list; ClearAll empties it at once, together with the table. SetupResourceData has to run
 * before a play call can build anything, and again after a Clear, because an empty table makes
 * Spawn return null.
 */
#include "src/Common/Effect/EffectSystem.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

namespace Quarn::Common::Effect {

namespace {

// Counts an effect already marked for destruction as gone, even while its handle still tests true.
bool IsGone(const Engine::Handle<AbstractEffectBehaviour>& effect) { return !effect || effect->IsDestroying(); }

} // namespace

void EffectSystem::Awake() { KeepOnlyInstance(); }

void EffectSystem::SetupResourceData(std::map<EffectType, Engine::Template> templates) {
    m_originalEffectDic = std::move(templates);
}

// The placing function runs inside this call, so the callers' lambdas may capture their arguments
// by reference.
template <class Place>
Engine::Handle<AbstractEffectBehaviour>
EffectSystem::Spawn(EffectType type, const Engine::Handle<Engine::Transform>& parent, Place&& place) {
    const auto found = m_originalEffectDic.find(type);
    // An entry holding an empty template is treated like a missing one, before anything is
    // instantiated.
    if (found == m_originalEffectDic.end() || !found->second) {
        return {};
    }
    const Engine::Handle<Engine::GameObject> copy = Engine::Instantiate(found->second, parent);
    const Engine::Handle<AbstractEffectBehaviour> effect = copy->GetComponent<AbstractEffectBehaviour>();
    if (!effect) {
        Engine::Log::ErrorFormat("Effect template '{0}' has no effect on its root", found->second.path());
        Engine::Object::Destroy(copy);
        return {};
    }
    // Placed before Play, so the effect starts at its final position and scale.
    place(*copy);
    effect->Play();
    m_effectList.push_back(effect);
    return effect;
}

Engine::Handle<AbstractEffectBehaviour> EffectSystem::PlayEffect(EffectType type,
                                                                 const Engine::Handle<Engine::Transform>& parent,
                                                                 Engine::Vector3 localPosition,
                                                                 Engine::Vector3 localScale) {
    return Spawn(type, parent, [&](Engine::GameObject& copy) {
        Engine::Transform& transform = copy.GetTransform();
        transform.SetLocalPosition(localPosition);
        transform.SetLocalScale(localScale);
    });
}

Engine::Handle<AbstractEffectBehaviour>
EffectSystem::PlayEffectToWorldPosition(EffectType type, const Engine::Handle<Engine::Transform>& parent,
                                        Engine::Vector3 position, Engine::Vector3 localScale) {
    return Spawn(type, parent, [&](Engine::GameObject& copy) {
        Engine::Transform& transform = copy.GetTransform();
        transform.SetPosition(position);
        transform.SetLocalScale(localScale);
    });
}

Engine::Handle<AbstractEffectBehaviour>
EffectSystem::PlayEffectInRectTransform(EffectType type, const Engine::Handle<Engine::Transform>& parent,
                                        Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                        Engine::Vector3 anchoredPosition, Engine::Vector3 localScale) {
    return Spawn(type, parent, [&](Engine::GameObject& copy) {
        Engine::Handle<Engine::RectTransform> rect = copy.GetComponent<Engine::RectTransform>();
        if (!rect) {
            rect = copy.AddComponent<Engine::RectTransform>();
        }
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetAnchoredPosition3D(anchoredPosition);
        rect->SetLocalScale(localScale);
    });
}

bool EffectSystem::IsPlaying(const Engine::Handle<AbstractEffectBehaviour>& effect) const {
    if (IsGone(effect)) {
        return false;
    }
    // Being listed is required as well: an effect that the sweep or ClearAll has dropped reads as
    // not playing.
    for (const auto& listed : m_effectList) {
        if (listed == effect) {
            return effect->IsPlaying();
        }
    }
    return false;
}

void EffectSystem::LateUpdate() {
    // Newest first; an end callback may play (append) or destroy effects, so
    // the index is re-checked against the list as it is now.
    for (std::size_t i = m_effectList.size(); i-- > 0;) {
        // With three entries, a callback at index 2 that clears the list leaves size 0, so indices
        // 1 and 0 are skipped. One that appends puts the new effect behind the sweep, which first
        // looks at it next frame.
        if (i >= m_effectList.size()) {
            continue;
        }
        // Held by value, because a callback that appends may reallocate the vector and would leave
        // a reference dangling.
        const Engine::Handle<AbstractEffectBehaviour> effect = m_effectList[i];
        if (IsGone(effect)) {
            m_effectList.erase(m_effectList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!effect->IsPlaying()) {
            effect->EndCallback();
            // Looked up again by value, since the callback may have shifted the entry or removed
            // it.
            const auto at = std::find(m_effectList.begin(), m_effectList.end(), effect);
            if (at != m_effectList.end()) {
                m_effectList.erase(at);
            }
            if (effect) {
                Engine::Object::Destroy(effect->gameObject());
            }
        }
    }
}

void EffectSystem::Clear() { Instance()->ClearAll(); }

void EffectSystem::ClearAll() {
    m_originalEffectDic.clear();
    // The list is emptied before the first Destroy, so the loop walks a local vector that changes
    // to m_effectList cannot disturb.
    std::vector<Engine::Handle<AbstractEffectBehaviour>> listed = std::exchange(m_effectList, {});
    for (const auto& effect : listed) {
        if (effect) {
            Engine::Object::Destroy(effect->gameObject());
        }
    }
}

} // namespace Quarn::Common::Effect
