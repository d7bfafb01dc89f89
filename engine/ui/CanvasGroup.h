#pragma once
// Settings for an object and everything below it: an alpha that multiplies
// theirs, whether they can be used (interactable) and whether pointer hits
// stop at their graphics (blocksRaycasts). Groups combine down the tree: the
// alphas multiply, and one group that is not interactable (or does not block)
// is enough. A group with ignoreParentGroups ends the chain: the groups above
// it have no say. A disabled group, or one on an inactive object, has no say
// either. Main thread only.

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha() const noexcept { return m_alpha; }
    void SetAlpha(float value) noexcept { m_alpha = value; }
    bool interactable() const noexcept { return m_interactable; }
    void SetInteractable(bool value) noexcept { m_interactable = value; }
    bool blocksRaycasts() const noexcept { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) noexcept { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const noexcept { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) noexcept { m_ignoreParentGroups = value; }

    // What the groups at and above `object` make of it.
    static float CombinedAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace Engine
