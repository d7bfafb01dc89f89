#pragma once
// Animation clips: keyed curves on the objects below the one that plays them.
//
//   auto clip = std::make_shared<Engine::AnimationClip>("Open", 0.5f, false);
//   clip->AddCurve("Window", Engine::AnimatedProperty::LocalScaleY, {{0.0f, 0.0f}, {0.5f, 1.0f}});
//   clip->AddCurve("Window/Shade", Engine::AnimatedProperty::CanvasGroupAlpha, {{0.0f, 0.0f}, {0.2f, 1.0f}});
//   clip->AddSpriteCurve("Icon", {{0.0f, first}, {0.25f, second}});
//
// A curve's path names the object from the one playing the clip: "" is that
// object itself, "Window/Title" a child and its child, as Transform::Find reads
// it (inactive objects count). A path that names nothing, or an object without
// the component a property needs, is skipped. Curves are linear between keys
// and hold their first and last values outside them; the active flag and the
// sprite step (the key at or before the time holds). Clips are plain data,
// shared between the animators and timelines that play them. Main thread only.
//
// A player that samples a clip every frame keeps an AnimationBindings for it
// and its root: the objects and components the curves reach are then looked
// up by path once, and again only after the scene trees change shape.

#include "engine/core/Handle.h"
#include "engine/core/detail/HierarchyGeneration.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Sprite;

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    // Local Euler angles, in degrees.
    LocalRotationX,
    LocalRotationY,
    LocalRotationZ,
    // Of a UI rectangle.
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    // Of the first graphic (image, text...) on the object.
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    CanvasGroupAlpha,
    // The game object's own active flag: active for a value of 0.5 or more.
    Active,
    // The sprite of the image on the object (AddSpriteCurve).
    Sprite,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    AnimationCurve(std::vector<Keyframe> keys); // NOLINT: a list of keys reads as a curve
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // The value at `time`; 0 for a curve without keys. A time that is not a
    // number reads the last key, as for EvaluateStep.
    float Evaluate(float time) const noexcept;
    // The value of the last key at or before `time` (the first key before it).
    float EvaluateStep(float time) const noexcept;
    // The same, starting the search for the keys around `time` at `hint`, the
    // place the last call with that hint found them (any value will do: it is
    // checked); the answer is the same as without it.
    float Evaluate(float time, std::uint32_t& hint) const noexcept;
    float EvaluateStep(float time, std::uint32_t& hint) const noexcept;
    const std::vector<Keyframe>& keys() const noexcept { return m_keys; }

private:
    std::vector<Keyframe> m_keys;
};

struct SpriteKeyframe {
    float time = 0.0f;
    std::shared_ptr<Sprite> sprite;
};

// One value a clip writes, as sampled: for blending two clips before writing.
struct AnimatedValue {
    Handle<GameObject> object;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    float value = 0.0f;
    std::shared_ptr<Sprite> sprite;
    // The component the value goes to (the transform, rectangle, graphic,
    // canvas group or image; null when the object has none) as found while
    // the hierarchy generation was `foundAt`; Apply looks it up again when
    // the generation has moved on since, or when `foundAt` is 0.
    Component* target = nullptr;
    std::uint64_t foundAt = 0;
};
using AnimationPose = std::vector<AnimatedValue>;

class AnimationClip;

namespace Detail {

// The values a clip whose values are held read at one clip time (see
// AnimationClip::HeldValues), on one cache line whatever the clip's curves.
struct alignas(64) HeldLine {
    static constexpr std::size_t kValues = 14;
    std::uint32_t tag;  // the time's bits
    float values[kValues];
    // How many bytes on (or back) the line of the time sampled after this
    // one's lay, the last time that was found: a play from the same start
    // with the same frame times finds its next time there first.
    std::int32_t next;

    HeldLine* Next() noexcept { return reinterpret_cast<HeldLine*>(reinterpret_cast<char*>(this) + next); }
    void SetNext(const HeldLine* line) noexcept {
        next = static_cast<std::int32_t>(reinterpret_cast<const char*>(line) - reinterpret_cast<const char*>(this));
    }
};
static_assert(sizeof(HeldLine) == 64, "a time's values take one line");

} // namespace Detail

// What one clip's curves reach below one root object, kept between samples:
// the object each curve's path names and the component its property needs,
// found again when the tree below the root has changed shape since (see
// GameObject::subtreeShape), when another clip or root is
// sampled with it, or when the clip has gained curves; and the place in its
// keys each curve was read at last, so that a clip played on finds its next
// keys without a search.
class alignas(64) AnimationBindings {
public:
    AnimationBindings() noexcept { NoteTargets(); }
    // A copy reads its targets from its own room, not from the original's.
    AnimationBindings(const AnimationBindings& other) { *this = other; }
    AnimationBindings& operator=(const AnimationBindings& other) {
        // Every field but m_targets, which is worked out again, and the note
        // of held values, which the copy makes of its own at its first sample.
        const auto fields = [](auto& bindings) {
            return std::tie(bindings.m_clip, bindings.m_root, bindings.m_checkedAt, bindings.m_shape,
                            bindings.m_count, bindings.m_inlineHints, bindings.m_inline, bindings.m_lookups,
                            bindings.m_inlineHandles, bindings.m_more, bindings.m_moreHints, bindings.m_moreHandles);
        };
        fields(*this) = fields(other);
        ForgetHeld();
        NoteTargets();
        return *this;
    }

    // Forgets what was found: the next sample looks everything up.
    void Reset() noexcept {
        m_clip = nullptr;
        m_count = 0;
        m_more.clear();
        m_moreHints.clear();
        m_moreHandles.clear();
        ForgetHeld();
        NoteTargets();
    }

    // How many times the targets have been looked up.
    std::uint64_t lookups() const noexcept { return m_lookups; }

private:
    friend class AnimationClip;

    struct Target {
        // Valid while the root's subtree shape is the one they were found at.
        GameObject* object = nullptr; // null when the path names nothing
        Component* component = nullptr;
    };

    // The targets of a clip of a few curves are kept here, so that a sample
    // reads what it needs of them on the two lines the bindings start with;
    // a clip of more curves keeps them on the heap.
    static constexpr std::size_t kInlineTargets = 4;
    bool Inline() const noexcept { return m_count <= kInlineTargets; }
    // Read where it is kept, as every sample reads it.
    Target* Targets() noexcept { return m_targets; }
    // Keeps Targets() wherever the count or the room may have changed.
    void NoteTargets() noexcept { m_targets = Inline() ? m_inline.data() : m_more.data(); }
    // Where each curve was read at last in its keys.
    std::uint32_t* Hints() noexcept { return Inline() ? m_inlineHints.data() : m_moreHints.data(); }
    // The objects again, as handles, for after a write that may have deleted some.
    Handle<GameObject>* Handles() noexcept { return Inline() ? m_inlineHandles.data() : m_moreHandles.data(); }
    void ForgetHeld() noexcept {
        m_heldAt = 0;
        m_heldChanges = 0;
    }
    void Resize(std::size_t count) {
        if (count > kInlineTargets) {
            m_more.resize(count);
            m_moreHints.resize(count);
            m_moreHandles.resize(count);
        }
        m_count = static_cast<std::uint32_t>(count);
        NoteTargets();
    }

    // What a sample reads comes first, on a line of its own, then the
    // targets of a clip of a few curves on the next.
    //
    // The hierarchy generation plus the clips' count of changes to their held
    // values (AnimationClip::s_heldChanges) when the targets were last found
    // current for a clip whose values are held (0 when they have not been):
    // both only grow, so while the sum stays, neither has moved, and a sample
    // of such a clip (SampleBound) checks nothing else. m_heldChanges is that
    // count then.
    std::uint64_t m_heldAt = 0;
    Target* m_targets = nullptr; // see Targets()
    // The line of the clip time sampled last, one of the held values of the
    // clip noted in m_heldAt while that is not 0: where the next time's line
    // is looked for first.
    Detail::HeldLine* m_heldLine = nullptr;
    // The routine a sample of that clip at a time held starts with, as the
    // targets found fit it (AnimationClip::FirstHeldRun), while m_heldAt
    // is not 0: the targets then stay as they are. Kept as a plain function
    // pointer, the clip's routine type cast back where it is called.
    void (*m_heldRun)() = nullptr;
    const GameObject* m_root = nullptr;
    // The hierarchy generation when the root's subtree shape was last found
    // to be m_shape: while the generation stays, no tree has changed shape,
    // so the root need not be read.
    std::uint64_t m_checkedAt = 0;
    std::uint64_t m_shape = 0; // the root's subtree shape when bound
    std::uint64_t m_heldChanges = 0;
    std::array<Target, kInlineTargets> m_inline{};
    std::uint32_t m_count = 0;
    std::array<std::uint32_t, kInlineTargets> m_inlineHints{};
    // The clip that bound them, which the frames of a steady play do not read.
    const AnimationClip* m_clip = nullptr;
    std::uint64_t m_lookups = 0;
    std::array<Handle<GameObject>, kInlineTargets> m_inlineHandles{};
    std::vector<Target> m_more;
    std::vector<std::uint32_t> m_moreHints;
    std::vector<Handle<GameObject>> m_moreHandles;
};

class AnimationClip {
public:
    // `length` in seconds (negative counts as 0).
    AnimationClip(std::string name, float length, bool loop);
    // Its settled writes point into its own curves' keys, so a copy would
    // read the original's.
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    const std::string& name() const noexcept { return m_name; }
    float length() const noexcept { return m_length; }
    bool isLooping() const noexcept { return m_loop; }

    // A curve for a property other than Sprite (for Sprite it throws
    // ArgumentException); a second curve for the same path and property
    // replaces the first.
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    AnimationClip& AddSpriteCurve(std::string path, std::vector<SpriteKeyframe> keys);

    // The clip's time for `seconds` played: wrapped into the length when it
    // loops, else held at its ends.
    float ClipTime(float seconds) const noexcept;

    // Adds the values of every curve at clip time `ClipTime(seconds)`, for the
    // objects found below `root`.
    void Sample(const GameObject& root, float seconds, AnimationPose& pose) const;
    // The same through `bindings`, which it brings up to date first.
    void Sample(const GameObject& root, float seconds, AnimationPose& pose, AnimationBindings& bindings) const;
    // Samples and writes at once.
    void SampleAnimation(const GameObject& root, float seconds) const;
    // The same through `bindings`, without a pose in between: every object
    // is found before the first write, as by Sample then Apply.
    void SampleAnimation(const GameObject& root, float seconds, AnimationBindings& bindings) const;
    // Whether `bindings` were last bound by this clip below `root`: they then
    // stay so until they are reset or another clip or root is sampled with
    // them.
    bool Binds(const GameObject& root, const AnimationBindings& bindings) const noexcept {
        return bindings.m_clip == this && bindings.m_root == &root;
    }
    // SampleAnimation below the root of bindings that this clip binds (see
    // Binds), for a player that checked so when it last changed what it
    // plays: what the frames of a steady play ask for.
    void SampleBound(float seconds, AnimationBindings& bindings) const;
    // The count bindings are noted current by while a clip's values are
    // held: the hierarchy generation plus the clips' count of changes to
    // their held values, which a change to any animator controller moves on
    // too. It only grows, so a count noted once never comes back.
    static std::uint64_t NotedNow() noexcept { return Detail::HierarchyGeneration() + s_heldChanges; }
    // The count `bindings` were last noted current by (0 while they are not).
    static std::uint64_t NotedAt(const AnimationBindings& bindings) noexcept { return bindings.m_heldAt; }
    // SampleBound through bindings this clip binds whose NotedAt is
    // NotedNow: as it, without asking.
    void SampleNoted(float seconds, AnimationBindings& bindings) const;
    // Moves NotedNow on, for a change that what a player found about its
    // clip's frames depends on (an animator controller's).
    static void ForgetNoted() noexcept { ++s_heldChanges; }

    // Writes sampled values to their objects; values of objects that are gone
    // or being destroyed are skipped.
    static void Apply(const AnimationPose& pose);

private:
    struct Binding;
    // Looks up every curve's object and component below `root` into
    // `bindings`; Update does so when what they hold is out of date.
    void Bind(const GameObject& root, AnimationBindings& bindings) const;
    void Update(const GameObject& root, AnimationBindings& bindings) const;
    // Whether `bindings` may not hold this clip's targets below `root` under
    // the hierarchy generation `generation`: Update then looks them up again.
    bool Stale(const GameObject& root, const AnimationBindings& bindings, std::uint64_t generation) const;
    // The same for bindings that this clip binds below their root.
    bool StaleBound(const AnimationBindings& bindings, std::uint64_t generation) const;
    // ClipTime of a clip that does not loop (never a NaN).
    float HeldWithin(float seconds) const noexcept;
    // Notes in `bindings`, after a sample through them, that they are
    // current for this clip while its values are held (see m_heldAt), when
    // they are, with the routine their held samples start with.
    void NoteHeld(AnimationBindings& bindings) const noexcept;
    // m_heldNow goes: no bindings noted before may take the held values
    // without their checks.
    void StopHolding() const noexcept {
        m_heldNow = nullptr;
        ++s_heldChanges;
    }
    // The rest of SampleBound once the bindings are found current.
    void SampleHeld(float seconds, AnimationBindings& bindings) const;
    // SampleAnimation through bindings after an Update, and the rest of it at
    // clip time `time` once the bindings are current.
    [[gnu::noinline]] void SampleOutOfLine(const GameObject& root, float seconds, AnimationBindings& bindings) const;
    [[gnu::noinline]] void SampleAt(float time, AnimationBindings& bindings) const;
    // The value of `binding` at clip time `time` (its sprite, for a sprite
    // curve); false for a sprite curve without keys.
    static bool ValueAt(const Binding& binding, float time, std::uint32_t& hint, float& value,
                        const std::shared_ptr<Sprite>*& sprite);

    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
        std::vector<SpriteKeyframe> sprites;
    };

    // One write of what SampleAnimation runs through bindings, settled from
    // the curves alone when one is added or replaced: consecutive curves of
    // one path keying axes of the same value (a local vector, the anchored
    // position, the size delta, the colour) are read into a single write of
    // it; a canvas group's alpha is a write of its own, a value like them;
    // the active flag and the sprite stay one curve each, since writing them
    // may run other code.
    enum class Into : std::uint8_t { Position, Scale, Rotation, Anchored, Size, Color, Group, Single };
    static constexpr std::size_t kMaxAxes = 4;
    struct Step;
    // What a sample's steps read besides their own.
    struct Pass {
        const AnimationClip* clip;
        AnimationBindings* bindings;
        AnimationBindings::Target* targets;
        std::uint32_t* hints;
        float time;               // clip time
        std::uint64_t generation; // the hierarchy generation the targets were found under
    };
    // Runs `step`, then the steps after it: each ends by handing on to the
    // next (a jump, not a call), the last of m_steps ending the sample.
    using RunStep = void (*)(const Step* step, const Pass& pass);
    struct Step {
        // Reads the step's curves at the clip time and writes them to the
        // target of its first curve.
        RunStep run = nullptr;
        // The step's curves in the order of the axes they key.
        std::array<const Keyframe*, kMaxAxes> keys{};
        std::array<std::uint32_t, kMaxAxes> keyCounts{};
        std::array<std::uint8_t, kMaxAxes> axes{};
        // Each one's place among the step's curves, in the order added (that
        // of their hints).
        std::array<std::uint8_t, kMaxAxes> curves{};
        // Past this clip time every curve of the step holds its last value,
        // `last` (0 for a curve without keys).
        float end = -std::numeric_limits<float>::infinity();
        std::array<float, kMaxAxes> last{};
        std::uint32_t binding = 0; // the first curve written
        // How many steps on the next one that opens an object (or the last
        // step) is: where a step that finds its object gone hands on to.
        std::uint32_t skip = 1;
        std::uint8_t count = 1; // of curves written
        std::uint8_t mask = 0;  // the axes they key, bit i for the value's field i
        Into write = Into::Single;
        // The first write to its object, or the first after one that may have
        // run other code: checks that the object is there and not being
        // destroyed.
        bool opensObject = true;
    };
    // A clip whose every write is of a value (none runs other code) keeps
    // the values it read at each clip time: the animators that play it from
    // the same start with the same frame times read the same times, and a
    // curve's value is a function of its keys and the time alone. Such a
    // sample writes them through the steps below, one for each of m_steps
    // (the last one ending the sample), in order.
    struct HeldStep;
    // Runs `step` and the steps after it as RunStep does, writing the values
    // of every step at the clip time, `values`, to `targets`.
    using RunHeldStep = void (*)(const HeldStep* step, AnimationBindings::Target* targets, const float* values);
    struct HeldStep {
        RunHeldStep run = nullptr;
        std::uint32_t binding = 0; // as in its Step
        std::uint32_t skip = 1;
        std::uint32_t values = 0; // where its values start among a time's
        bool opensObject = true;
    };
    // The most curves a clip whose values are held has: an entry then takes
    // one line.
    static constexpr std::size_t kMaxHeldCurves = Detail::HeldLine::kValues;
    // Values by the bits of the clip time, in open addressing: each entry,
    // a line, is the time's bits, then the values of the steps in order, each
    // step's in the order of its axes. Made at the first such sample and
    // emptied when half full; when fewer times were found than kept by then
    // (m_heldHits), the values are read from the keys for the next kPause
    // samples, twice as many each time in a row up to kLongestPause.
    struct HeldValues {
        static constexpr std::size_t kSlots = 256;
        static constexpr std::uint32_t kFree = 0xFFFFFFFFu; // bits of a NaN, which is never held
        static constexpr std::uint32_t kPause = 4096;
        static constexpr std::uint32_t kLongestPause = std::uint32_t{1} << 20;
        // An entry takes one cache line whatever the clip's curves, so that a
        // search steps a fixed distance and reads one line a time.
        using Line = Detail::HeldLine;
        std::uint32_t nextPause = kPause;
        std::size_t used = 0;
        std::unique_ptr<Line[]> lines;

        // Where the search for `bits` starts.
        static std::size_t Slot(std::uint32_t bits) noexcept {
            return static_cast<std::size_t>((bits * 0x9E3779B1u) >> 24) % kSlots;
        }
        // Whether `line` is one of these lines (it may point anywhere).
        bool Has(const Line* line) const noexcept {
            return reinterpret_cast<std::uintptr_t>(line) - reinterpret_cast<std::uintptr_t>(lines.get()) <
                   kSlots * sizeof(Line);
        }
        // The line of `bits`, the bits of a time (a number), null when it
        // has none.
        [[gnu::always_inline]] Line* Find(std::uint32_t bits) noexcept {
            for (std::size_t slot = Slot(bits);; slot = (slot + 1) % kSlots) {
                Line& line = lines[slot];
                if (line.tag == bits) [[likely]] {
                    return &line;
                }
                if (line.tag == kFree) {
                    return nullptr;
                }
            }
        }
    };
    // The line of every step's values at `time`: found in m_held, or read
    // (from the keys at `hints`, the bindings' ones) and kept; null for a
    // time that is not a number, and when the values are not kept from then
    // on for a while (m_heldPause).
    HeldValues::Line* HeldAt(float time, std::uint32_t* hints) const;
    [[gnu::noinline]] HeldValues::Line* Hold(float time, std::uint32_t* hints) const;
    // Keeps `line`, just sampled through `bindings`, as their last one, and
    // as the one that follows the last they kept when that is one of m_held.
    void FollowHeld(AnimationBindings& bindings, HeldValues::Line* line) const noexcept;
    // The routine a held sample through `bindings`, current for this clip,
    // starts with (see NoteHeld).
    RunHeldStep FirstHeldRun(const AnimationBindings& bindings) const noexcept;
    template <Into write, unsigned axes>
    static void RunHeld(const HeldStep* step, AnimationBindings::Target* targets, const float* values);
    static void RunHeldNone(const HeldStep* step, AnimationBindings::Target* targets, const float* values);
    // One write of a run of held steps (below), of the axes `axes` of the
    // value `write`, whose first curve is `curve` places after the run's.
    template <Into write, unsigned axes, std::size_t curve>
    struct HeldWrite {};
    // The writes of a run, in the order the run makes them.
    template <class... Writes>
    struct HeldWrites {
        static constexpr std::size_t kSteps = sizeof...(Writes);
    };
    // A run of held steps writing one object, the first opening it, the
    // others its values after it (none runs other code), in one routine:
    // the writes `Writes` (HeldWrites) of steps `step` to
    // `step + Writes::kSteps - 1`, then the steps after them, unless `ends`:
    // then the run's last step is the one before the step that ends the
    // sample, and the run ends it; `start` tells whether its first step
    // opens its object (else none does, and the run writes it whatever).
    // The steps of a run take the curves after the first one's in turn, each
    // step's values starting at its first curve's place, so a write finds
    // its target and values at a fixed distance from the first step's. The
    // runs common enough to pay for a routine of their own are listed in
    // FuseHeldRuns.
    enum class RunStart : std::uint8_t {
        Within, // the first step opens no object
        Opens,  // it opens its object
        // It is the first step of the clip, which opens its object, its
        // curves and values the first ones: a run that starts there finds
        // them without reading the step.
        First,
        // The same, through bindings that found every curve's object and
        // component (see FirstHeldRun): the run asks only whether its object
        // is being destroyed, and writes its values without asking whether
        // the components are there.
        FirstAllThere,
    };
    template <bool ends, RunStart start, class Writes>
    static void RunHeldRun(const HeldStep* step, AnimationBindings::Target* targets, const float* values);
    // The routines of a run of the writes `Writes`: [ends][start].
    template <class Writes>
    static constexpr std::array<std::array<RunHeldStep, 4>, 2> RoutinesOfRun() noexcept;
    template <bool allThere, class... Writes>
    static void WriteHeldRun(HeldWrites<Writes...>, const AnimationBindings::Target* targets,
                             const float* values) noexcept;
    // Writes the values of the write's curves, from `values`, to the
    // component of its first curve's target, both counted from the run's
    // first curve; `allThere` when that component is known to be there.
    template <bool allThere, Into write, unsigned axes, std::size_t curve>
    static void WriteHeld(HeldWrite<write, axes, curve>, const AnimationBindings::Target* targets,
                          const float* values) noexcept;
    // Gives the held steps the routines of the runs they start.
    void FuseHeldRuns();
    struct Routines {
        RunStep run;
        RunHeldStep held;
    };
    void Compile();
    // Whether `step` (a Step or a HeldStep) opens an object that is gone or
    // being destroyed: then it and the steps up to the next that opens one
    // are skipped.
    template <class AnyStep>
    static bool Closed(const AnyStep& step, const AnimationBindings::Target* targets) noexcept;
    // Whether the object of `target` is gone or being destroyed.
    static bool Gone(const AnimationBindings::Target& target) noexcept;
    // The step's curves, which key the axes `axes` of its value (bit i for
    // the value's field i).
    template <Into write, unsigned axes>
    static void Run(const Step* step, const Pass& pass);
    // A single curve (Into::Single), whose write may run other code.
    static void RunSingle(const Step* step, const Pass& pass);
    // The last step.
    static void RunNone(const Step* step, const Pass& pass);
    // The routines of a step of the write `write` whose curves key `axes`.
    template <Into write>
    static Routines RoutinesOf(unsigned axes) noexcept;
    // Writes a step's values, one for each of the axes `axes`, to `component`
    // (which may be null, unless `there`).
    template <Into write, unsigned axes, bool there = false>
    static void WriteStep(Component* component, const float* values) noexcept;
    // How many fields the value `write` writes has.
    template <Into write>
    static constexpr std::size_t FieldsOf() noexcept;
    // The writes of curves `from` to `to` (past the last), after one changed
    // the trees: each object and component is found again before its write.
    void WriteLiveFrom(std::size_t from, std::size_t to, AnimationBindings& bindings, float time,
                       std::uint64_t foundAt) const;

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<Binding> m_bindings;
    std::uint32_t m_curveCount = 0; // m_bindings.size(), read by every sample
    // How many samples on the values are read from the keys only.
    mutable std::uint32_t m_heldPause = 0;
    std::vector<Step> m_steps;
    std::vector<HeldStep> m_heldSteps; // empty when the clip's values are not held
    // The routine of the first held step for bindings whose every target has
    // its object and component: that of a run made for them when the step
    // starts one, else the step's own.
    RunHeldStep m_firstHeldRunAllThere = nullptr;
    mutable std::unique_ptr<HeldValues> m_held;
    // m_held while a sample through bindings looks its time up there first:
    // null for a clip that loops (its samples go out of line) and while the
    // values are read from the keys only (m_heldPause).
    mutable HeldValues* m_heldNow = nullptr;
    // Times found among the held values since they were last emptied.
    mutable std::size_t m_heldHits = 0;

    // How many times any clip's m_heldNow has gone, its kept values were
    // emptied or its curves changed, or an animator controller changed
    // (never 0), for AnimationBindings::m_heldAt.
    static inline std::uint64_t s_heldChanges = 1;
};

} // namespace Engine
