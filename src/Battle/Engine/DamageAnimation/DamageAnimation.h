#pragma once
// One damage number on the lane: a text and an animator whose state
// "damage_vol_animation_1" raises it. It is inactive (free) until Play, and
// deactivates itself, free for the next number, once the state has played to
// its end (normalised time 1) or the animator has left it. It runs on real
// frames, whatever the battle's game speed. Main thread only.
//
// The template's animator takes no frame step of its own (it is switched
// off): the popup steps it by the frame's time right before its end check,
// which is where the animator's own step came, as the animator starts with
// the popup, just before it. So a frame shows the same with one call fewer
// for each number on screen.

#include "src/Battle/Engine/DamageAnimation/TextParam.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Animator;
class AnimatorController;
class GameObject;
class Text;
} // namespace Engine

namespace Quarn::Battle::UI {

// Which popups of a player are free (their object switched off), by their
// place in the player's list: each popup keeps its own entry up to date as
// its object is switched off and on, so finding a free one reads a few words
// instead of every popup. Shared by the player and its popups, so either may
// go first.
class DamageAnimationFreeList {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // Room for `count` popups; new entries are not free.
    void Resize(std::size_t count) { m_Words.resize((count + 63) / 64, 0); }
    void Set(std::size_t index, bool free) {
        const std::size_t word = index / 64;
        if (word >= m_Words.size()) return;
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        m_Words[word] = free ? m_Words[word] | bit : m_Words[word] & ~bit;
    }
    // The first free popup, or None.
    std::size_t First() const;
    void Clear() { std::fill(m_Words.begin(), m_Words.end(), 0); }

    // A popup was deleted: the player drops the gone ones and renumbers.
    void NoteGone() { m_Gone = true; }
    bool TakeGone() { return std::exchange(m_Gone, false); }

    // How many popups of the list are switched on (between their OnEnable
    // and OnDisable). Every other one is free in the list, unless the list
    // could not hear of it: one under a switched-off layer, switched off or
    // on there. So while the list has no free popup and every other popup
    // is showing, there is none to be found by looking at each.
    std::size_t Showing() const { return m_Showing; }
    void AddShowing() { ++m_Showing; }
    void RemoveShowing() { --m_Showing; }

private:
    std::vector<std::uint64_t> m_Words;
    std::size_t m_Showing = 0;
    bool m_Gone = false;
};

class DamageAnimation final : public Engine::Component {
public:
    static constexpr std::string_view ANIMATION_NAME = "damage_vol_animation_1";
    static constexpr std::string_view TemplatePath = "Templates/Battle/DamageValue";

    // Registers the built-in template "Templates/Battle/DamageValue"; a second
    // call does nothing.
    static void RegisterTemplate();

    // Set by the template's builder. The animator sits on the popup's own
    // object or below it: the end check keeps its address while the tree
    // there keeps its shape, which its deletion would move on.
    void SetValueText(Engine::Handle<Engine::Text> text) { _valueText = std::move(text); }
    void SetAnimator(Engine::Handle<Engine::Animator> animator) {
        _animator = std::move(animator);
        _seenAnimator = nullptr;
        _seenGeneration = 0;
    }
    // The animator the popup steps each frame it shows, before its end check:
    // one on its own object whose own frame step is switched off. One being
    // deleted is not stepped, as the frame would not step it either.
    void SetSteppedAnimator(Engine::Handle<Engine::Animator> animator) {
        _steppedAnimator = std::move(animator);
        _seenAnimator = nullptr;
        _seenGeneration = 0;
    }
    const Engine::Handle<Engine::Text>& ValueText() const { return _valueText; }
    const Engine::Handle<Engine::Animator>& GetAnimator() const { return _animator; }

    // The amount in decimal in the style's colour and size; activates the
    // object and plays the animation from its start.
    void Play(const TextParam& param, std::int32_t amount);

    // The player's free list and this popup's place in it.
    void JoinFreeList(std::shared_ptr<DamageAnimationFreeList> freeList, std::size_t index);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Whether the animator is in ANIMATION_NAME, remembering the state if so.
    [[gnu::noinline]] bool FindShownState(const Engine::Animator& animator);
    // The end check past its quick case: the animators looked up again when
    // the tree moved on, the state found again when it is not the one kept.
    [[gnu::noinline]] void CheckAnimator();
    // A frame past the quick case: the animators looked up again when the
    // tree moved on, the stepped one stepped, and the full end check.
    [[gnu::noinline]] void StepLookedUp();
    // Both animators looked up through their handles, and noted with the
    // tree's shape and generation when they are one animator.
    void LookAgain();
    // Switches the popup off: free for the next number.
    [[gnu::noinline]] void End();
    // The popup's own object: the one kept since it woke, read without a
    // look-up (a component's object outlives it), or found through the
    // handle before that.
    Engine::GameObject& OwnObject() const { return _self ? *_self : *gameObject(); }

    // Whether the tree at this popup's object still has the shape
    // _seenShape, under the hierarchy generation `generation`: while the
    // generation is the one it was last seen to have it under, no tree has
    // changed shape, and the object need not be read. Never unless the
    // animator judged was seen and is the one stepped.
    bool SameShape(std::uint64_t generation);
    // SameShape past the generation's compare: the animator judged seen and
    // stepped (neither is otherwise under a generation of 0) and the tree's
    // shape still the one it was seen under, the generation noted if so.
    bool SameShapeUnder(std::uint64_t generation);

    // What the end check reads each frame, together at the front.
    //
    // What _animator named when the tree at this popup's object had the
    // shape _seenShape: a component is deleted only after its object's shape
    // has moved on, so while the shape stays the pointer stands. Its own
    // object, a component's for its whole life.
    Engine::GameObject* _self = nullptr;
    const Engine::Animator* _seenAnimator = nullptr;
    // What _steppedAnimator named then, which stands as _seenAnimator does.
    Engine::Animator* _stepped = nullptr;
    // The kept controller (below) while the state kept is a quick one in the
    // popups' own controller; null otherwise.
    const Engine::AnimatorController* _quickController = nullptr;
    std::uint64_t _seenShape = 0;
    // A hierarchy generation under which the shape was _seenShape (0, which
    // no generation is, unless the animator judged is seen and is the one
    // stepped: so a frame whose generation is this one has it without
    // testing it).
    std::uint64_t _seenGeneration = 0;
    // The animator's state last found to be ANIMATION_NAME: its controller
    // (kept, so that no other controller takes its place in memory), its
    // place there and its length. While the animator is in that state of
    // that controller, the end check reads neither its name nor its clip.
    // No state (-2) is none an animator can be in, so that nothing is taken
    // as known before a state was found.
    std::shared_ptr<const Engine::AnimatorController> _shownController;
    // The kept state where it is one of the popups' own controller and its
    // length (_shownLength) is a number above 0 (-2 otherwise): the
    // normalised time there reaches 1 exactly when the seconds played reach
    // the length, so a frame compares them without dividing.
    int _quickState = -2;
    int _shownState = -2;
    float _shownLength = 0.0f;
    Engine::Handle<Engine::Text> _valueText;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::Animator> _steppedAnimator;
    std::shared_ptr<DamageAnimationFreeList> _freeList;
    std::size_t _freeIndex = 0;
    // Between OnEnable and OnDisable: counted as showing by the free list.
    bool _showing = false;
};

} // namespace Quarn::Battle::UI
