#include "engine/anim/Animator.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Engine {

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_revisionNow = m_controller ? m_controller->revisionAddress() : &kNoControllerRevision;
    m_steadyRevision = 0;
    m_steadyNotedAt = 0;
    m_replayRevision = 0;
    m_values.clear();
    SyncParameters();
    m_current = {};
    m_next = {};
    m_transition = -1;
    m_entered = -1;
    m_pendingState = -1;
    for (AnimationBindings& bindings : m_firstBindings) {
        bindings.Reset();
    }
    m_moreBindings.clear();
}

// Appends, so values already set stay: with two values and three parameters, just the third one's
// default is added. It is const because reading a parameter may need it too.
void Animator::SyncParameters() const {
    // The builder may still add parameters to a controller it has handed out.
    if (m_controller) {
        const auto& parameters = m_controller->parameters();
        for (std::size_t i = m_values.size(); i < parameters.size(); ++i) {
            m_values.push_back(parameters[i].defaultValue);
        }
    }
}

inline void Animator::Enter(int state, float normalizedTime) noexcept {
    m_pendingState = state;
    m_pendingTime = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    // Entering the state a steady animator is in leaves what the last full
    // step found as it was (see Step).
    m_replayRevision = state == m_current.state ? m_steadyRevision : 0;
    m_steadyRevision = 0;
    m_steadyNotedAt = 0;
}

// The name is resolved at once and kept as an index. On a wrong layer or name the state being
// played goes on untouched.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != 0 && layer != -1) {
        Log::Warning("Animator.Play: layer " + std::to_string(layer) + " is not there; layer 0 is the only one.");
        return;
    }
    const int state = m_controller ? m_controller->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator.Play: the state '" + std::string(stateName) + "' could not be found.");
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::PlayState(int stateIndex, float normalizedTime) {
    if (!m_controller || stateIndex < 0 || static_cast<std::size_t>(stateIndex) >= m_controller->states().size()) {
        Log::Warning("Animator.PlayState: there is no state at " + std::to_string(stateIndex) + ".");
        return;
    }
    Enter(stateIndex, normalizedTime);
}

[[gnu::always_inline]] inline void Animator::WritePose() {
    // Looked up at the first pose and kept from then on, as each sample needs it.
    if (!m_root) {
        m_root = gameObject().Get();
    }
    if (m_transition >= 0) {
        WriteCrossFade();
        return;
    }
    // A state may have no clip: its time still runs, but nothing is written.
    if (const auto& clip = m_controller->states()[static_cast<std::size_t>(m_current.state)].clip) {
        clip->SampleAnimation(*m_root, m_current.time, BindingsOf(m_current.state));
    }
}

// Flattened: a steady frame's sample of its clip is taken in line (the
// frame's other work stays out of line).
[[gnu::flatten]] void Animator::Update() { Update(Time::DeltaTime()); }

// The scaled time step: negative, infinite and NaN seconds count as 0. Negative numbers, -0
// included, have the sign bit set and so fail the integer compare and take the last line. The
// speed is not clamped here.
[[gnu::always_inline]] inline float Animator::Delta(float seconds) const noexcept {
    // The bits of +0 up to the largest float, the frames' steps, read as an
    // integer are those below infinity's: one compare takes them.
    if (std::bit_cast<std::uint32_t>(seconds) < 0x7F800000u) [[likely]] {
        return seconds * m_speed;
    }
    return std::isfinite(seconds) ? std::max(seconds, 0.0f) * m_speed : 0.0f;
}

[[gnu::always_inline]] inline void Animator::SteadyFrame(float seconds) {
    // As the step below goes for such a frame.
    m_current.time += Delta(seconds) * m_steadySpeed;
    m_steadyClip->SampleBound(m_current.time, *m_steadyBindings);
}

void Animator::Update(float seconds) {
    // Never noted without a controller, nor steady: its revision of none is
    // not 0.
    if (m_steadyNotedAt == AnimationClip::NotedNow()) [[likely]] {
        // As SteadyFrame goes.
        m_current.time += Delta(seconds) * m_steadySpeed;
        return m_steadyClip->SampleNoted(m_current.time, *m_steadyBindings);
    }
    UnnotedFrame(seconds);
}

// Flattened: a steady frame's sample is taken in line here too, as the
// frames after a change to the trees are.
[[gnu::flatten]] void Animator::UnnotedFrame(float seconds) {
    if (m_steadyRevision == *m_revisionNow) {
        SteadyFrame(seconds);
        NoteNoted();
        return;
    }
    Step(seconds);
}

void Animator::NoteNoted() noexcept {
    // Only the bindings of a clip whose values are held are noted, and such a
    // clip runs no code of others as it writes: a steady frame that leaves
    // its bindings noted leaves the next steady. The steady bindings are
    // there while the frames are steady (a controller set or a Play makes
    // them not). Bindings not noted now keep 0 or a count gone by, which
    // NotedNow never comes back to.
    m_steadyNotedAt = m_steadyRevision != 0 ? AnimationClip::NotedAt(*m_steadyBindings) : 0;
}

void Animator::Step(float seconds) {
    if (m_pendingState >= 0 && m_replayRevision != 0 && m_replayRevision == m_controller->revision()) {
        // The state played is the steady one (no transition runs, the
        // controller has none and has not changed): entering it only sets
        // its time, and the frame goes on as a steady one.
        m_current.time = m_pendingTime * StateLength(m_pendingState);
        m_entered = m_pendingState;
        m_pendingState = -1;
        m_steadyRevision = m_replayRevision;
        m_replayRevision = 0;
        SteadyFrame(seconds);
        NoteNoted();
        return;
    }
    m_replayRevision = 0;
    m_steadyRevision = 0;
    m_steadyNotedAt = 0;
    if (!m_controller || m_controller->states().empty()) {
        return;
    }
    if (m_values.size() < m_controller->parameters().size()) {
        SyncParameters();
    }
    if (m_pendingState >= 0) {
        m_current = Playing{m_pendingState, m_pendingTime * StateLength(m_pendingState)};
        m_entered = m_pendingState;
        m_pendingState = -1;
        m_transition = -1;
    } else if (m_current.state < 0) {
        m_current = Playing{m_controller->defaultState(), 0.0f};
        m_entered = m_current.state;
    }
    const float delta = Delta(seconds);
    const auto& states = m_controller->states();
    if (m_transition >= 0) {
        m_current.time += delta * states[static_cast<std::size_t>(m_current.state)].speed;
        m_next.time += delta * states[static_cast<std::size_t>(m_next.state)].speed;
        m_transitionTime += delta;
        const float duration = m_controller->transitions()[static_cast<std::size_t>(m_transition)].duration;
        if (m_transitionTime >= duration) {
            m_current = m_next;
            m_next = {};
            m_transition = -1;
        }
    } else if (m_controller->transitions().empty()) {
        m_current.time += delta * states[static_cast<std::size_t>(m_current.state)].speed;
    } else {
        const float before = Normalized(m_current);
        m_current.time += delta * states[static_cast<std::size_t>(m_current.state)].speed;
        TryTransitions(before);
    }
    WritePose();
    // The pose may have run code that played another state or changed the
    // controller.
    NoteSteady();
    NoteNoted();
}

void Animator::NoteSteady() {
    if (!m_controller || m_pendingState >= 0 || m_transition >= 0 || m_current.state < 0 || !m_root ||
        !m_controller->transitions().empty() || m_values.size() < m_controller->parameters().size()) {
        m_steadyRevision = 0;
        return;
    }
    const auto& state = m_controller->states()[static_cast<std::size_t>(m_current.state)];
    AnimationBindings& bindings = BindingsOf(m_current.state);
    // The pose just written bound the clip below this object, unless it ran
    // code that made it bind elsewhere: the next frame then takes the step.
    // A state without a clip, which writes nothing, takes it too, so that a
    // steady frame always has a clip to write.
    if (!state.clip || !state.clip->Binds(*m_root, bindings)) {
        m_steadyRevision = 0;
        return;
    }
    m_steadyClip = state.clip.get();
    m_steadySpeed = state.speed;
    m_steadyBindings = &bindings;
    m_steadyRevision = m_controller->revision();
}

// Takes at most one transition a step: the first in order whose exit time and conditions both
// allow it.
void Animator::TryTransitions(float normalizedBefore) {
    const float after = Normalized(m_current);
    const auto& transitions = m_controller->transitions();
    const std::string& current = m_controller->states()[static_cast<std::size_t>(m_current.state)].name;
    // Transitions from any state first, then those of the current state, each in the order added.
    for (const bool fromAny : {true, false}) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& transition = transitions[i];
            // An empty `from` stands for any state. Such a transition does not restart the state
            // it leads to while that one plays, but a transition that names the current state as
            // its source may lead back to it.
            if (fromAny != transition.from.empty() || (!fromAny && transition.from != current) ||
                (fromAny && transition.to == current)) {
                continue;
            }
            if (transition.hasExitTime && !ExitTimeReached(transition, normalizedBefore, after)) {
                continue;
            }
            if (!ConditionsHold(transition)) {
                continue;
            }
            // Triggers are used up by the transition taken; those of transitions passed over stay
            // set for a later step.
            ConsumeTriggers(transition);
            const int destination = m_controller->FindState(transition.to);
            m_entered = destination;
            // Without a duration the destination replaces the current state at once, and this
            // frame's pose is its first. Otherwise the blend starts at weight 0, and a running
            // transition has a duration above 0, which WriteCrossFade divides by.
            if (transition.duration <= 0.0f) {
                m_current = Playing{destination, 0.0f};
            } else {
                m_next = Playing{destination, 0.0f};
                m_transition = static_cast<int>(i);
                m_transitionTime = 0.0f;
            }
            return;
        }
    }
}

// The times are in state lengths. Without a loop the exit stays reached, so the transition can
// wait for its conditions. In a loop it counts just in the step that crosses it: for an exit at
// 0.75, going from 1.7 to 1.8 takes the floor from 0 to 1 and counts, while 1.8 to 1.9 stays at 1
// and does not. Conditions that fail in that step wait for the next loop.
bool Animator::ExitTimeReached(const AnimatorTransition& transition, float before, float after) const noexcept {
    const float exit = transition.exitTime;
    const auto& state = m_controller->states()[static_cast<std::size_t>(m_current.state)];
    if (!state.clip || !state.clip->isLooping()) {
        return after >= exit;
    }
    // A looping state reaches its exit time once in every loop after the first reach.
    return after >= exit && (before < exit || std::floor(before - exit) < std::floor(after - exit));
}

// Every condition must hold, so a transition without conditions passes. One on an unknown
// parameter fails.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const auto& condition : transition.conditions) {
        const int index = m_controller->FindParameter(condition.parameter);
        if (index < 0) {
            return false;
        }
        const double value = m_values[static_cast<std::size_t>(index)];
        const AnimatorParameterType type = m_controller->parameters()[static_cast<std::size_t>(index)].type;
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value != 0.0f;
            break;
        case AnimatorConditionMode::IfNot:
            holds = value == 0.0f;
            break;
        case AnimatorConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = value < condition.threshold;
            break;
        // For an Int parameter the threshold is cut to a whole number, so a value of 2 equals a
        // threshold of 2.5. Other types compare exactly, without a tolerance.
        case AnimatorConditionMode::Equals:
            holds = type == AnimatorParameterType::Int
                        ? static_cast<int>(value) == static_cast<int>(condition.threshold)
                        : value == static_cast<double>(condition.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            holds = type == AnimatorParameterType::Int
                        ? static_cast<int>(value) != static_cast<int>(condition.threshold)
                        : value != static_cast<double>(condition.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Clears triggers alone; a bool, int or float that let the transition through keeps its value.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const auto& condition : transition.conditions) {
        const int index = m_controller->FindParameter(condition.parameter);
        if (index >= 0 &&
            m_controller->parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
            m_values[static_cast<std::size_t>(index)] = 0.0f;
        }
    }
}

// Both clips are sampled before anything is written, so neither sees the other's values, and the
// blended result goes out in one Apply.
void Animator::WriteCrossFade() {
    const auto& states = m_controller->states();
    const GameObject& root = *m_root;
    m_pose.clear();
    if (const auto& clip = states[static_cast<std::size_t>(m_current.state)].clip) {
        clip->Sample(root, m_current.time, m_pose, BindingsOf(m_current.state));
    }
    m_nextPose.clear();
    if (const auto& clip = states[static_cast<std::size_t>(m_next.state)].clip) {
        clip->Sample(root, m_next.time, m_nextPose, BindingsOf(m_next.state));
    }
    const float duration = m_controller->transitions()[static_cast<std::size_t>(m_transition)].duration;
    // 0.05 s into a transition of 0.2 s gives 0.25, which blends 10 and 20 to 12.5. Angles are
    // blended as plain numbers, axis by axis: halfway from 350 to 10 is 180, not 0.
    const float weight = std::clamp(m_transitionTime / duration, 0.0f, 1.0f);
    // Values both states write are blended; a step value (active flag,
    // sprite) takes the entered state's from halfway; a value only one
    // state writes is written as it is.
    for (auto& entry : m_nextPose) {
        // Matched by object rather than by path. Appending to m_pose below may move its entries,
        // which is why `from` is searched for anew for each value.
        auto from = std::find_if(m_pose.begin(), m_pose.end(), [&](const AnimatedValue& v) {
            return v.object == entry.object && v.property == entry.property;
        });
        if (from == m_pose.end()) {
            m_pose.push_back(entry);
            continue;
        }
        if (entry.property == AnimatedProperty::Active || entry.property == AnimatedProperty::Sprite) {
            if (weight >= 0.5f) {
                *from = entry;
            }
        } else {
            from->value = from->value * (1.0f - weight) + entry.value * weight;
        }
    }
    AnimationClip::Apply(m_pose);
}

// `index` is a state's place in the controller and must be at least the size of m_firstBindings,
// or the subtraction wraps around. If that size were 2, state 3 of five would be at place 1 here,
// in a vector grown to 3.
AnimationBindings& Animator::MoreBindingsOf(std::size_t index) {
    const std::size_t more = index - m_firstBindings.size();
    if (more >= m_moreBindings.size()) {
        // The builder may still add states to a controller it has handed out.
        m_moreBindings.resize(m_controller->states().size() - m_firstBindings.size());
    }
    return m_moreBindings[more];
}

AnimatorStateInfo Animator::Info(const Playing& playing) const {
    if (!m_controller || playing.state < 0) {
        return {};
    }
    const auto& state = m_controller->states()[static_cast<std::size_t>(playing.state)];
    AnimatorStateInfo info;
    info.name = state.name;
    info.normalizedTime = Normalized(playing);
    info.length = StateLength(playing.state);
    info.loop = state.clip && state.clip->isLooping();
    info.speed = state.speed;
    info.controller = m_controller;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer == 0 ? Info(m_current) : AnimatorStateInfo{};
}

// m_next can still hold the target of a transition that Play cut off, so m_transition decides
// whether it counts.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer == 0 && m_transition >= 0 ? Info(m_next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const noexcept { return layer == 0 && m_transition >= 0; }

// The weight is given as 1 even during a transition; the blend weight is not reported here.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (layer != 0 || !m_controller || m_current.state < 0) {
        return {};
    }
    const auto& clip = m_controller->states()[static_cast<std::size_t>(m_current.state)].clip;
    if (!clip) {
        return {};
    }
    return {AnimatorClipInfo{clip, 1.0f}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    const auto& clip = NextStateClip(layer);
    if (!clip) {
        return {};
    }
    return {AnimatorClipInfo{clip, 1.0f}};
}

// Outside a transition this is the clip of the state entered last, so a state reached without a
// blend is found here too. The shared empty pointer allows returning a reference when there is no
// clip.
const std::shared_ptr<const AnimationClip>& Animator::NextStateClip(int layer) const noexcept {
    static const std::shared_ptr<const AnimationClip> none;
    const int state = m_transition >= 0 ? m_next.state : m_entered;
    if (layer != 0 || !m_controller || state < 0) {
        return none;
    }
    return m_controller->states()[static_cast<std::size_t>(state)].clip;
}

bool Animator::HasState(int layer, std::string_view stateName) const noexcept {
    return (layer == 0 || layer == -1) && m_controller && m_controller->FindState(stateName) >= 0;
}

// The place of a parameter's value, or null with a warning when the name is unknown or has another
// type; `set` just picks the wording. Syncing first puts the index within m_values. The pointer
// holds until m_values grows or is cleared, so callers use it at once.
double* Animator::Parameter(std::string_view name, AnimatorParameterType type, bool set) const {
    SyncParameters();
    const int index = m_controller ? m_controller->FindParameter(name) : -1;
    if (index < 0 || m_controller->parameters()[static_cast<std::size_t>(index)].type != type) {
        Log::Warning(std::string(set ? "Animator: cannot set '" : "Animator: cannot read '") + std::string(name) +
                     "': no parameter of that name and type.");
        return nullptr;
    }
    return &m_values[static_cast<std::size_t>(index)];
}

// Setting a parameter does not end a steady play: an animator is steady just when its controller
// has no transitions to read it.
void Animator::SetFloat(std::string_view name, float value) {
    if (double* slot = Parameter(name, AnimatorParameterType::Float, true)) {
        *slot = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const double* slot = Parameter(name, AnimatorParameterType::Float, false);
    return slot ? static_cast<float>(*slot) : 0.0f;
}

// A double holds every int exactly, where a float would turn 16777217 into 16777216.
void Animator::SetInteger(std::string_view name, int value) {
    if (double* slot = Parameter(name, AnimatorParameterType::Int, true)) {
        *slot = value;
    }
}

// A failed lookup also gives 0, so the result alone does not tell it from a stored 0.
int Animator::GetInteger(std::string_view name) const {
    const double* slot = Parameter(name, AnimatorParameterType::Int, false);
    return slot ? static_cast<int>(*slot) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (double* slot = Parameter(name, AnimatorParameterType::Bool, true)) {
        *slot = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const double* slot = Parameter(name, AnimatorParameterType::Bool, false);
    return slot && *slot != 0.0f;
}

// Stays set until a transition with a condition on it is taken or ResetTrigger clears it. Setting
// it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (double* slot = Parameter(name, AnimatorParameterType::Trigger, true)) {
        *slot = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (double* slot = Parameter(name, AnimatorParameterType::Trigger, true)) {
        *slot = 0.0f;
    }
}

} // namespace Engine
