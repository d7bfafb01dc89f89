#pragma once
// Plays effects from a table of effect templates and keeps the ones it started
// until they stop.
//
// Each play builds a fresh copy of the template (there is no pooling) under the
// given parent, places it, plays it and lists it. After every component's
// Update (in LateUpdate) the list is swept from its newest entry to its
// oldest: an effect that something else destroyed is dropped; one that no
// longer plays gets its end callback, is dropped and its object destroyed. A
// finished effect thus lives at most until the end of the frame it stopped in.
//
// The instance is made on first use and kept across scene loads; the scene
// transition empties it at every scene change (Clear).
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"
#include "src/Common/Effect/AbstractEffectBehaviour.h"
#include "src/Common/Effect/EffectType.h"

#include "engine/core/Handle.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector.h"

#include <map>
#include <string_view>
#include <vector>

namespace Engine {
class Transform;
} // namespace Engine

namespace Quarn::Common::Effect {

class EffectSystem : public SingletonBehaviour<EffectSystem> {
public:
    static constexpr std::string_view ClassName = "Common.Effect.EffectSystem";

    // Replaces the template table. A template's root carries the effect.
    void SetupResourceData(std::map<EffectType, Engine::Template> templates);

    // Each returns the playing effect, or null when the table has no template
    // for `type` (nothing is built then) or the template's root carries no
    // effect (logged; the copy is destroyed). The copy goes under `parent`
    // with the template's own local placement, then:
    // local position and local scale;
    Engine::Handle<AbstractEffectBehaviour> PlayEffect(EffectType type, const Engine::Handle<Engine::Transform>& parent,
                                                       Engine::Vector3 localPosition, Engine::Vector3 localScale);
    // world position and local scale;
    Engine::Handle<AbstractEffectBehaviour> PlayEffectToWorldPosition(EffectType type,
                                                                      const Engine::Handle<Engine::Transform>& parent,
                                                                      Engine::Vector3 position,
                                                                      Engine::Vector3 localScale);
    // a UI rectangle (made when it has none) with those anchors and anchored
    // position, and the local scale.
    Engine::Handle<AbstractEffectBehaviour>
    PlayEffectInRectTransform(EffectType type, const Engine::Handle<Engine::Transform>& parent,
                              Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, Engine::Vector3 anchoredPosition,
                              Engine::Vector3 localScale);

    // Listed here and playing.
    bool IsPlaying(const Engine::Handle<AbstractEffectBehaviour>& effect) const;

    // Empties the template table and destroys every listed effect, without end
    // callbacks. Run by the scene transition when it clears a scene.
    static void Clear();

    std::size_t EffectCount() const noexcept { return m_effectList.size(); }
    std::size_t TemplateCount() const noexcept { return m_originalEffectDic.size(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Builds and lists; `place` positions the copy before it plays.
    template <class Place>
    Engine::Handle<AbstractEffectBehaviour> Spawn(EffectType type, const Engine::Handle<Engine::Transform>& parent,
                                                  Place&& place);
    void ClearAll();

    std::map<EffectType, Engine::Template> m_originalEffectDic;
    std::vector<Engine::Handle<AbstractEffectBehaviour>> m_effectList;
};

} // namespace Quarn::Common::Effect
