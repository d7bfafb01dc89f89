/*
 * Answers what the canvas groups over an object add up to. One shared walk climbs from the object
 * to the top and hands each enabled group to a callback, which multiplies alphas or stops at the
 * first refusal. With no group at all the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Calls `visit` for each group that has a say over `object`, nearest first,
// until it returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    Handle<Transform> at = object.transform();
    while (at) {
        bool last = false;
        for (const Handle<CanvasGroup>& group : at->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Acted on only after the whole object is done, so its other groups still count,
            // whatever their order.
            last = last || group->ignoreParentGroups();
        }
        if (last) {
            return;
        }
        at = at->parent();
    }
}

} // namespace

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&alpha](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& group) {
        // Plain assignment is enough: the walk ends at the first false, so no later group can
        // overwrite it.
        allowed = group.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& group) {
        allowed = group.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

} // namespace Engine
