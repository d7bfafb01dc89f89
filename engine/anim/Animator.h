#pragma once
// Animator: plays the states of an AnimatorController on the objects below
// its own, one layer (0).
//
// Each frame while it is enabled and active (in the update step, after the
// components that were started before it), it advances by the scaled frame
// time × speed: a pending Play is entered first, then the current state's
// time moves on, its transitions are tried, and the pose (the clip of the
// current state, or the cross-fade of the two states of a running
// transition) is written. Update(seconds) does the same by hand, also while
// disabled: Play then Update(0) writes the entered state's first pose in the
// same frame.
//
// Normalised time is the state's time over its clip's length; it grows past
// 1 (in a looping state too, counting the loops), while a clip that does not
// loop holds its last pose. A state without a clip counts as one second long
// and writes nothing.
//
// Main thread only.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AnimatorStateInfo {
    // The state's name, read in place from the controller, which the info
    // keeps alive: valid for as long as the info, provided no state is added
    // to the controller meanwhile. Taking an info copies no text.
    std::string_view name;
    float normalizedTime = 0.0f;
    // Seconds of the state's clip (1 without a clip).
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;

    bool IsName(std::string_view stateName) const noexcept { return !name.empty() && name == stateName; }

    // The controller the name belongs to (null for an empty info).
    std::shared_ptr<const AnimatorController> controller;
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1.0f;
};

class Animator final : public Component {
public:
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const noexcept { return m_controller; }
    // Starts over: parameters at their defaults, the default state entered at
    // the next update.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    float speed() const noexcept { return m_speed; }
    void SetSpeed(float speed) noexcept { m_speed = speed; }

    // Enters `stateName` at `normalizedTime` of its clip, at the next update
    // (an update by hand or the frame's), cancelling a running transition.
    // Layer 0 (or -1, the first layer) only. A state that is not there is
    // logged as a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    // Play of the state at `stateIndex` among the controller's states (the
    // place GetCurrentStateIndex tells), for a caller that found its name
    // there before: a state keeps its place in its controller. A place that
    // is not there is logged as a warning and changes nothing.
    void PlayState(int stateIndex, float normalizedTime = 0.0f);
    // Advances by `seconds` × speed and writes the pose (see above).
    void Update(float seconds);

    // The state the layer is in; an empty name before the first update,
    // without a controller, or for a layer other than 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The name and normalised time of that state, as its info gives them,
    // without building an info: for a check made every frame.
    std::string_view GetCurrentStateName(int layer) const noexcept {
        if (layer != 0 || !m_controller || m_current.state < 0) {
            return {};
        }
        return m_controller->states()[static_cast<std::size_t>(m_current.state)].name;
    }
    float GetCurrentNormalizedTime(int layer) const noexcept {
        return layer == 0 && m_controller && m_current.state >= 0 ? Normalized(m_current) : 0.0f;
    }
    // Where the name and the length come from: the state's place among the
    // controller's states (-1 where the name is empty), and the seconds
    // played in it (0 then). A state keeps its name and clip, so a check
    // made every frame can read them once per controller and place, and
    // work out the normalised time as NormalizedTime(seconds, length).
    int GetCurrentStateIndex(int layer) const noexcept { return layer == 0 && m_controller ? m_current.state : -1; }
    float GetCurrentStateTime(int layer) const noexcept {
        return layer == 0 && m_controller && m_current.state >= 0 ? m_current.time : 0.0f;
    }
    // The same two without their checks, for a check made every frame that
    // has found the controller it knows set and the state one of its own:
    // they then answer as the two above do for layer 0.
    int CurrentStateIndexUnchecked() const noexcept { return m_current.state; }
    float CurrentStateTimeUnchecked() const noexcept { return m_current.time; }
    // The normalised time of `seconds` in a state of `length` seconds.
    static float NormalizedTime(float seconds, float length) noexcept {
        return length > 0.0f ? seconds / length : 1.0f;
    }
    // The state a running transition enters; empty when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const noexcept;
    // The clips of the current state (empty for a state without a clip).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    // The clips of the state being entered: the one a running transition
    // enters, else the one entered last (by Play, a transition or the default).
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    // The clip of that list without making the list: empty when the list is.
    // Valid while the controller lives and has no state added.
    const std::shared_ptr<const AnimationClip>& NextStateClip(int layer) const noexcept;
    bool HasState(int layer, std::string_view stateName) const noexcept;

    // Parameters by name. A name that the controller lacks, or of another
    // type, is warned about and ignored (getters answer 0 / false).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition takes it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

protected:
    void Update() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f; // seconds into the state
    };

    void SyncParameters() const;
    // Play's entry of a state found to be there.
    void Enter(int state, float normalizedTime) noexcept;
    double* Parameter(std::string_view name, AnimatorParameterType type, bool set) const;
    float StateLength(int state) const noexcept {
        const auto& clip = m_controller->states()[static_cast<std::size_t>(state)].clip;
        return clip ? clip->length() : 1.0f;
    }
    float Normalized(const Playing& playing) const noexcept {
        return NormalizedTime(playing.time, StateLength(playing.state));
    }
    AnimatorStateInfo Info(const Playing& playing) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    bool ExitTimeReached(const AnimatorTransition& transition, float before, float after) const noexcept;
    void TryTransitions(float normalizedBefore);
    void WritePose();
    // The pose of a running transition: both states' values blended.
    void WriteCrossFade();
    AnimationBindings& BindingsOf(int state) {
        const auto index = static_cast<std::size_t>(state);
        return index < m_firstBindings.size() ? m_firstBindings[index] : MoreBindingsOf(index);
    }
    AnimationBindings& MoreBindingsOf(std::size_t index);

    // The seconds × speed an update by `seconds` moves on: none for seconds
    // that are not a number or infinite, and none back.
    float Delta(float seconds) const noexcept;
    // A steady frame (see m_steadyRevision).
    void SteadyFrame(float seconds);
    // Update(seconds) for a frame that is not a noted one (see
    // m_steadyNotedAt): a steady frame, noting the next, or a step.
    [[gnu::noinline]] void UnnotedFrame(float seconds);
    // Update(seconds) for a frame that is not a steady one: a full step, or
    // the entry of a Play of the steady state again.
    [[gnu::noinline]] void Step(float seconds);
    // Works out whether the next frame is a steady one.
    void NoteSteady();
    // Works out m_steadyNotedAt after a frame.
    void NoteNoted() noexcept;

    // What only a transition, Play or a query reads, in the room the
    // component's own fields leave in front of the line a frame reads.
    int m_transition = -1;   // the running transition
    int m_pendingState = -1; // from Play
    float m_pendingTime = 0.0f;
    Playing m_next; // a running transition's destination
    float m_transitionTime = 0.0f;
    int m_entered = -1; // the state entered last
    // Its own game object, found at the first pose written.
    const GameObject* m_root = nullptr;
    // What a steady frame reads of the animator, on a line of its own, with
    // the bindings of the first states on the lines behind it.
    //
    // AnimationClip::NotedNow when a steady frame (see m_steadyRevision)
    // found the steady bindings noted current by it, 0 when the next frame
    // is not steady or they were not: while NotedNow stays, no controller
    // has changed, and neither have the bindings (only the animator's own
    // frames sample them), so the next frame is steady and samples them
    // without asking (AnimationClip::SampleNoted). Play and a controller set
    // make it 0.
    alignas(64) std::uint64_t m_steadyNotedAt = 0;
    // The controller's revision where it is kept (a revision of none, which
    // is never 0, without a controller), so that a steady frame asks for
    // neither the controller nor whether there is one.
    const std::uint64_t* m_revisionNow = &kNoControllerRevision;
    // The controller's revision when the next frame was found to be steady:
    // a state with a clip is current, no Play waits, no transition runs, the
    // controller has none, and the parameters are in step with it. A steady
    // frame only moves the state's time on and writes its clip, found here,
    // through the bindings the clip bound below this object. 0 when the next
    // frame is not steady.
    std::uint64_t m_steadyRevision = 0;
    const AnimationClip* m_steadyClip = nullptr;
    AnimationBindings* m_steadyBindings = nullptr;
    Playing m_current;
    float m_speed = 1.0f;
    float m_steadySpeed = 1.0f; // the current state's speed
    // What each state's clip reaches below this object, by state index: those
    // of the first states in the animator itself, beside what a frame reads of
    // it, those of the others on the heap.
    std::array<AnimationBindings, 2> m_firstBindings;
    mutable std::vector<double> m_values;
    AnimationPose m_pose;
    AnimationPose m_nextPose;
    std::vector<AnimationBindings> m_moreBindings;
    std::shared_ptr<const AnimatorController> m_controller;
    // The steady revision when Play named the current state (0 otherwise):
    // entering it again then changes nothing the last full step found.
    std::uint64_t m_replayRevision = 0;

    static constexpr std::uint64_t kNoControllerRevision = 1;
};

} // namespace Engine
