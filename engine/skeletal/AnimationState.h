#pragma once
// What a skeleton plays: tracks, each holding at most one animation entry.
//
//   auto entry = state.SetAnimation(0, "Attack", false);
//   entry->SetTimeScale(entry->AnimationEnd() / coolTime);
//   entry->Complete().Subscribe([] { ... }).AddTo(*this);
//
// Update(delta) advances every entry by delta × its own TimeScale and tells
// its Complete stream at each end of a loop (a looping entry) or once, when a
// play reaches its end (the last pose is then held). Apply poses a skeleton:
// bones back to their set-up pose, then the tracks in ascending order, a
// higher track's timelines replacing what a lower one gave the same bone
// part or slot. A zero-length animation completes once, on its first update
// that moves time.
//
// Handlers may set or clear tracks; the entries told in one Update are those
// that were playing when it began.
//
// Apply writes nothing when the skeleton still holds the pose it gave last
// (its revision unchanged) and every track shows what it showed then: the
// same animation at the same time, or any time of an animation without
// timelines. An entry keeps, per timeline, the key its last pose was sampled
// at, so a play moving forward finds its keys without a search. Main thread
// only.

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

// What a frame advances and reads of an entry: its time, its speed and what
// its completions and its pose depend on, what most frames read first. While
// the entry plays, its clock lives in its state's track, beside what the
// state reads of that track.
struct TrackClock {
    float trackTime = 0.0f;
    float timeScale = 1.0f;
    float end = 0.0f;
    // The track times short of which a step is the common one (see
    // StepWithin), in one float: the next loop's margin rounded up for a play
    // that cycles, the end for a play yet to complete, and past every time
    // for one that has. Kept by NoteStepLimit wherever those change.
    float stepLimit = 0.0f;
    // Whether an entry plays on this clock's track (it has an animation).
    bool playing = false;
    bool loop = false;
    bool posesNothing = false;
    bool completedOnce = false;
    // loop && end > 0: the play goes round, and its steps count loops.
    bool cycles = false;
    // The loops begun at the track time: floor(track time / end), and a time
    // below which that count surely stays the same (none at first).
    double surelyInLoopBelow = 0.0;
    double loopsBegun = 0.0;
    const AnimationData* animation = nullptr;

    // The time in the animation that a pose shows now.
    float AnimationTime() const noexcept;
    // What the pose depends on: the animation time, or 0 for an animation
    // without timelines.
    float PoseTime() const noexcept { return posesNothing ? 0.0f : AnimationTime(); }
    // Moves on by `delta` seconds of the entry; the completions passed. The
    // steps of most frames are taken here: a loop short of its next start, or
    // a play short of its end or completed already (a step that moves the
    // time on to a finite time).
    int Advance(float delta) noexcept { return StepWithin(delta) ? 0 : AdvanceFully(delta); }
    // That common step alone: false, changing nothing, when the step is
    // another one (one of no time, back, not a number, too small to move the
    // time, or to an infinite time is; AdvanceFully ends such a step as this
    // one would, or changes nothing).
    bool StepWithin(float delta) noexcept {
        const float time = trackTime + delta;
        if (trackTime < time && time < stepLimit) {
            trackTime = time;
            return true;
        }
        return false;
    }
    // Sets stepLimit from the play's state: a time t is below it exactly when
    // t < surelyInLoopBelow (compared as doubles) for a play that cycles, and
    // when the play has completed or t < end for one that does not.
    void NoteStepLimit() noexcept;

private:
    int AdvanceFully(float delta) noexcept;
};

class TrackEntry {
public:
    // `animation` is one of `data`'s, which the entry keeps.
    TrackEntry(int trackIndex, std::shared_ptr<const SkeletonData> data, const AnimationData& animation, bool loop);
    // The clock may live in a state's track: an entry stays where it is made.
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    int TrackIndex() const noexcept { return m_trackIndex; }
    const AnimationData& Animation() const noexcept { return *m_animation; }
    bool Loop() const noexcept { return m_loop; }
    // The animation's duration in seconds.
    float AnimationEnd() const noexcept { return m_end; }
    // Seconds played, the entry's own speed included.
    float TrackTime() const noexcept { return m_clock->trackTime; }
    // The entry's own speed; 1 by default.
    float TimeScale() const noexcept { return m_clock->timeScale; }
    void SetTimeScale(float value) noexcept { m_clock->timeScale = value; }
    // The time in the animation that a pose shows now.
    float AnimationTime() const noexcept { return m_clock->AnimationTime(); }

    Rx::Observable<Rx::Unit> Complete() const {
        if (!m_complete) {
            m_complete.emplace();
        }
        return m_complete->AsObservable();
    }

private:
    friend class AnimationState;
    // The clock moves into `clock` (a state's track, while the entry plays
    // there) or back into the entry's own (when it leaves the track).
    void MoveClock(TrackClock& clock) noexcept {
        clock = *m_clock;
        m_clock = &clock;
    }
    void TakeClockBack() noexcept { MoveClock(m_ownClock); }
    // Poses the skeleton at the entry's animation time.
    void Apply(Skeleton& skeleton);

    // Where the clock is: the state's track the entry plays on, or its own.
    TrackClock* m_clock;
    const AnimationData* m_animation;
    float m_end;
    bool m_loop;
    int m_trackIndex;
    std::shared_ptr<const SkeletonData> m_data;
    // Per timeline, the key the last pose was sampled at: for each bone
    // timeline its translate, rotate and scale keys, then each slot timeline.
    std::vector<std::uint16_t> m_keys;
    // Made when first asked for: most entries are never listened to.
    mutable std::optional<Rx::Subject<Rx::Unit>> m_complete;
    TrackClock m_ownClock;
};

// On a line of its own: what a frame reads of it (see the members below)
// then takes one cache line, not two.
class alignas(64) AnimationState {
public:
    // The highest track index taken, so that a bad index cannot make the state
    // allocate without bound.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    // A shared state made from the blocks of the states let go of: the
    // skeletons of the units of a battle come and go all through it.
    static std::shared_ptr<AnimationState> Make(std::shared_ptr<const SkeletonData> data);
    // The entries playing hold their clocks here: the state stays in place.
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    // Starts the named animation on the track, replacing what played there.
    // An unknown name, or a track outside 0 .. kMaxTracks - 1, logs an error
    // and gives null, leaving the track as it was.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Null for an empty or unknown track.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    // Empties the track; the skeleton keeps the pose until the next Apply.
    void ClearTrack(int trackIndex);
    void ClearTracks();

    void Update(float delta);
    // Poses the skeleton; false when it already held that pose and nothing
    // was written.
    bool Apply(Skeleton& skeleton) const { return Holds(skeleton) ? false : PoseAnew(skeleton); }
    // Whether the skeleton holds the pose the last Apply gave it, and the
    // tracks show what they showed then: Apply would write nothing.
    bool Holds(const Skeleton& skeleton) const noexcept { return !m_flags.showChanged && HoldsPose(skeleton); }

private:
    // What a track showed at the last Apply.
    struct Shown {
        const AnimationData* animation = nullptr;
        float time = 0.0f;
        bool operator==(const Shown&) const noexcept = default;
    };

    // A track: the clock of its entry (not playing: no entry), what it
    // showed at the last Apply, and the entry, which a frame reads only to
    // tell completions or to pose.
    struct Track {
        TrackClock clock;
        mutable Shown shown;
        std::shared_ptr<TrackEntry> entry;
    };

    friend class SkeletonGraphic;
    using Counts = std::array<int, kMaxTracks>;
    // Update in two steps, so that a caller can hold the state only while
    // handlers run: Advance moves every track on and writes each one's
    // completions (for tracks 0 .. m_trackCount - 1), false when there are
    // none to tell (none, or only of entries whose Complete was never asked
    // for, which nothing can hear); Tell tells them.
    bool Advance(float delta, Counts& counts) noexcept;
    // The update of most frames of a model, taken inline: a single track
    // playing an animation without timelines (which changes no pose) takes
    // the common step of its clock (see TrackClock::Advance), and nothing
    // completes. False, changing nothing, in every other case, which
    // Advance takes.
    bool AdvanceQuietly(float delta) noexcept { return m_flags.quiet && StepQuietly(delta); }
    // AdvanceQuietly past its check of the case.
    bool StepQuietly(float delta) noexcept {
        TrackClock& clock = m_tracks[0].clock;
        return clock.StepWithin(delta * clock.timeScale);
    }
    // Whether the update is the quiet one and the tracks show what the last
    // Apply left, as most frames of a model find: both flags in one compare.
    bool QuietlyShown() const noexcept {
        return std::bit_cast<std::uint16_t>(m_flags) == std::bit_cast<std::uint16_t>(Flags{false, true});
    }
    // Holds past its check of the tracks: the skeleton's revision, which no
    // other skeleton ever has, is the one the last Apply left.
    bool HoldsPose(const Skeleton& skeleton) const noexcept { return skeleton.revision() == m_posedRevision; }
    // Whether the skeleton holds that pose and its graphic shows it, as
    // NotePoseShown last found them: HoldsPose, and the revision the graphic
    // shows is the skeleton's, in one compare.
    bool PoseShown(const Skeleton& skeleton) const noexcept { return skeleton.revision() == m_shownAt; }
    // Whether Apply would write nothing and the graphic would draw nothing
    // new: Holds and PoseShown.
    bool HeldAndShown(const Skeleton& skeleton) const noexcept { return !m_flags.showChanged && PoseShown(skeleton); }
    // Notes, for PoseShown, whether the skeleton holds the pose the last Apply
    // left and `shownRevision`, the revision its graphic shows, is its own.
    void NotePoseShown(const Skeleton& skeleton, std::uint64_t shownRevision) const noexcept {
        m_shownAt = HoldsPose(skeleton) && skeleton.revision() == shownRevision ? skeleton.revision() : 0;
    }
    // Sets the quiet flag from the tracks; called wherever a track is set or
    // emptied.
    void NoteQuiet() noexcept {
        m_flags.quiet = m_trackCount == 1 && m_tracks[0].clock.playing && m_tracks[0].clock.posesNothing;
    }
    void Tell(const Counts& counts);
    // Whether the entry playing on `track` was asked for its stream: only
    // then can its completions be heard.
    bool Heard(std::size_t track) const noexcept { return m_tracks[track].entry->m_complete.has_value(); }
    // Apply past its first check.
    bool PoseAnew(Skeleton& skeleton) const;
    // The track's entry leaves it, taking its clock along.
    void Vacate(Track& track) noexcept;

    struct Flags {
        // Whether what the tracks show may differ from what the last Apply
        // left: set when a track is set or emptied and when one with
        // timelines moves.
        bool showChanged = true;
        // Whether a single track (0) plays an animation without timelines,
        // the case AdvanceQuietly takes.
        bool quiet = false;
    };

    // What each frame reads comes first, side by side, in the state's first
    // line: the skeleton's revision the last Apply left (no skeleton has
    // revision 0), the one NotePoseShown found shown, the track count, the
    // flags, and the front of the first track's clock.
    mutable std::uint64_t m_posedRevision = 0;
    // The skeleton's revision when NotePoseShown last found the pose the last
    // Apply left shown by the graphic, 0 when it did not, and once a pose is
    // written: while a skeleton's revision is this one, neither it, the pose
    // nor what the graphic shows has changed since.
    mutable std::uint64_t m_shownAt = 0;
    // Tracks 0 .. m_trackCount - 1 may hold an entry.
    int m_trackCount = 0;
    mutable Flags m_flags;
    std::array<Track, kMaxTracks> m_tracks;
    mutable int m_shownCount = 0;
    std::shared_ptr<const SkeletonData> m_data;
};

// Poses `skeleton` with the animation at `time` (seconds, clamped to its
// duration), over the pose it has.
void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

} // namespace Engine
