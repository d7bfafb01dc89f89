/*
 * Builds the controller's lists by appending, so a state or parameter keeps its index once added.
 * Each builder method checks its arguments first and throws before it changes anything, so a
 * failed call leaves the lists and the revision as they were, while a successful one ends in
 * Changed(). States and parameters must be added before a transition that names them, because
 * AddTransition looks them up at once.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/base/Exceptions.h"

#include <utility>

namespace Engine {

void AnimatorController::Changed() noexcept {
    ++m_revision;
    // An animator takes its frames as steady without reading the revision
    // while the count its clip's bindings were noted by stays (see Animator).
    AnimationClip::ForgetNoted();
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    if (FindParameter(name) >= 0) {
        throw ArgumentException("The animator parameter '" + name + "' is already there.");
    }
    m_parameters.push_back(AnimatorParameter{std::move(name), type, defaultValue});
    Changed();
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    if (FindState(name) >= 0) {
        throw ArgumentException("The animator state '" + name + "' is already there.");
    }
    m_states.push_back(AnimatorStateDefinition{std::move(name), std::move(clip), speed});
    Changed();
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    // An empty `from` skips the lookup since it stands for any state: from "" to "Alert" only
    // needs "Alert" to be there.
    if ((!transition.from.empty() && FindState(transition.from) < 0) || FindState(transition.to) < 0) {
        throw ArgumentException("An animator transition from '" + transition.from + "' to '" + transition.to +
                                "' names a state that is not there.");
    }
    for (const auto& condition : transition.conditions) {
        if (FindParameter(condition.parameter) < 0) {
            throw ArgumentException("An animator transition names the parameter '" + condition.parameter +
                                    "', which is not there.");
        }
    }
    if (!transition.hasExitTime && transition.conditions.empty()) {
        throw ArgumentException("An animator transition without exit time needs a condition.");
    }
    m_transitions.push_back(std::move(transition));
    Changed();
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        throw ArgumentException("The animator state '" + std::string(name) + "' is not there.");
    }
    // Kept as an index, which later AddState calls don't shift: with Idle at 0 and Alert at 1,
    // naming Alert stores 1.
    m_default = index;
    Changed();
    return *this;
}

// A linear, case-sensitive search; AddState refuses duplicates, so the first match is the only
// one.
int AnimatorController::FindState(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Engine
