#pragma once
// A state machine for Animator, built by code (an object template's builder
// makes one and hands it to the animators it creates):
//
//   auto controller = std::make_shared<Engine::AnimatorController>();
//   controller->AddParameter("IsAlert", Engine::AnimatorParameterType::Bool)
//       .AddState("Idle", idleClip)
//       .AddState("Alert", alertClip)
//       .AddTransition({"Idle", "Alert", {{Engine::AnimatorConditionMode::If, "IsAlert"}}});
//
// The first state added is the default one unless SetDefaultState names
// another. Plain data, shared by the animators that play it (each keeps its
// own parameter values and state). Layer 0 only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,       // a bool is true, or a trigger is set
    IfNot,    // a bool is false
    Greater,  // a float or int is above the threshold
    Less,     // below it
    Equals,   // an int equals it
    NotEqual, // an int differs from it
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    // The state it leaves; empty for any state (never to the state it enters).
    std::string from;
    std::string to;
    // All must hold. A transition without exit time needs one at least.
    std::vector<AnimatorCondition> conditions;
    // With exit time the transition waits until the state's normalised time
    // reaches exitTime (in a looping state: exitTime plus any whole number of loops).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade; 0 switches at once.
    float duration = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; // for a bool or trigger, non-zero is true
};

struct AnimatorStateDefinition {
    std::string name;
    // Null for a state without a clip (it writes nothing).
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
};

class AnimatorController {
public:
    // A name added twice throws ArgumentException.
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                                 float speed = 1.0f);
    // Throws ArgumentException naming a state or parameter that was not added.
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string_view name);

    const std::vector<AnimatorParameter>& parameters() const noexcept { return m_parameters; }
    const std::vector<AnimatorStateDefinition>& states() const noexcept { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const noexcept { return m_transitions; }
    // -1 when there is no state.
    int defaultState() const noexcept { return m_states.empty() ? -1 : m_default; }

    int FindState(std::string_view name) const noexcept;
    int FindParameter(std::string_view name) const noexcept;

    // Moves on with every change made to the controller (a parameter, state
    // or transition added, the default state set); never 0. What an animator
    // works out from the controller holds while the revision stays.
    std::uint64_t revision() const noexcept { return m_revision; }
    // Where the revision is kept, for a check made every frame: valid for as
    // long as the controller is.
    const std::uint64_t* revisionAddress() const noexcept { return &m_revision; }

private:
    // Every change: the revision moves on, and so does AnimationClip::NotedNow.
    void Changed() noexcept;

    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorStateDefinition> m_states;
    std::vector<AnimatorTransition> m_transitions;
    int m_default = 0;
    std::uint64_t m_revision = 1;
};

} // namespace Engine
