#include "engine/skeletal/AnimationState.h"

#include "engine/base/Log.h"
#include "engine/base/RecyclingAllocator.h"
#include "engine/rx/detail/SmallBlocks.h"
#include "engine/skeletal/Skeleton.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Engine {

namespace {

// The last key at or before `time`, or -1 when time comes before the first.
template <class Key>
std::ptrdiff_t KeyAt(const std::vector<Key>& keys, float time) {
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    return (after - keys.begin()) - 1;
}

// The same, starting from the key found last (`kept`, which it updates): a
// time at or a few keys after it is found by stepping, any other by search.
template <class Key>
std::ptrdiff_t KeyAt(const std::vector<Key>& keys, float time, std::uint16_t& kept) {
    std::size_t i = kept < keys.size() ? kept : 0;
    if (keys[i].time <= time) {
        for (int step = 0; step < 4; ++step) {
            if (i + 1 >= keys.size() || time < keys[i + 1].time) {
                kept = static_cast<std::uint16_t>(i);
                return static_cast<std::ptrdiff_t>(i);
            }
            ++i;
        }
    }
    const std::ptrdiff_t found = KeyAt(keys, time);
    kept = static_cast<std::uint16_t>(found < 0 ? 0 : found);
    return found;
}

// How far `time` lies from key i to key i + 1 (0 for a stepped key).
template <class Key>
float Fraction(const std::vector<Key>& keys, std::ptrdiff_t i, float time) {
    const auto& key = keys[static_cast<std::size_t>(i)];
    if (key.curve == CurveType::Stepped || static_cast<std::size_t>(i) + 1 >= keys.size()) {
        return 0.0f;
    }
    const auto& next = keys[static_cast<std::size_t>(i) + 1];
    return (time - key.time) / (next.time - key.time);
}

bool Sample(const std::vector<VectorKey>& keys, float time, std::uint16_t& kept, float& x, float& y) {
    if (keys.empty()) {
        return false;
    }
    std::ptrdiff_t i = KeyAt(keys, time, kept);
    if (i < 0) {
        x = keys.front().x;
        y = keys.front().y;
        return true;
    }
    const float f = Fraction(keys, i, time);
    const VectorKey& key = keys[static_cast<std::size_t>(i)];
    const VectorKey& next = f > 0.0f ? keys[static_cast<std::size_t>(i) + 1] : key;
    x = key.x + (next.x - key.x) * f;
    y = key.y + (next.y - key.y) * f;
    return true;
}

bool Sample(const std::vector<ScalarKey>& keys, float time, std::uint16_t& kept, float& value) {
    if (keys.empty()) {
        return false;
    }
    std::ptrdiff_t i = KeyAt(keys, time, kept);
    if (i < 0) {
        value = keys.front().value;
        return true;
    }
    const float f = Fraction(keys, i, time);
    const ScalarKey& key = keys[static_cast<std::size_t>(i)];
    const ScalarKey& next = f > 0.0f ? keys[static_cast<std::size_t>(i) + 1] : key;
    value = key.value + (next.value - key.value) * f;
    return true;
}

// The least float above `value`, as std::nextafter towards infinity gives
// it: for a float from +0 up to the largest, the one whose bits follow, as
// the loop margins are; the library for the others.
float NextAbove(float value) noexcept {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    if (bits < std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity())) {
        return std::bit_cast<float>(bits + 1);
    }
    return std::nextafter(value, std::numeric_limits<float>::infinity());
}

// The keys found last: per bone timeline three (translate, rotate, scale),
// then one per slot timeline.
std::size_t KeptKeyCount(const AnimationData& animation) noexcept {
    return animation.bones.size() * 3 + animation.slots.size();
}

// ApplyAnimation, with the keys found last in `kept` (KeptKeyCount of them).
void Pose(const AnimationData& animation, float time, Skeleton& skeleton, std::uint16_t* kept) {
    time = std::clamp(time, 0.0f, animation.duration);
    const BonePose* setup = skeleton.data()->setupPose().data();
    BonePose* pose = skeleton.bones().data();
    for (const BoneTimeline& timeline : animation.bones) {
        const auto bone = static_cast<std::size_t>(timeline.bone);
        BonePose& out = pose[bone];
        float x = 0.0f;
        float y = 0.0f;
        if (Sample(timeline.translate, time, kept[0], x, y)) {
            out.x = setup[bone].x + x;
            out.y = setup[bone].y + y;
        }
        float degrees = 0.0f;
        if (Sample(timeline.rotate, time, kept[1], degrees)) {
            out.rotation = setup[bone].rotation + degrees;
        }
        if (Sample(timeline.scale, time, kept[2], x, y)) {
            out.scaleX = setup[bone].scaleX * x;
            out.scaleY = setup[bone].scaleY * y;
        }
        kept += 3;
    }
    for (const SlotTimeline& timeline : animation.slots) {
        const std::ptrdiff_t i = timeline.attachment.empty() ? -1 : KeyAt(timeline.attachment, time, *kept);
        if (i >= 0) {
            skeleton.SetSlotAttachmentName(static_cast<std::size_t>(timeline.slot),
                                           timeline.attachment[static_cast<std::size_t>(i)].name);
        }
        ++kept;
    }
}

} // namespace

TrackEntry::TrackEntry(int trackIndex, std::shared_ptr<const SkeletonData> data, const AnimationData& animation,
                       bool loop)
    : m_clock(&m_ownClock), m_animation(&animation), m_end(animation.duration), m_loop(loop), m_trackIndex(trackIndex),
      m_data(std::move(data)), m_keys(KeptKeyCount(animation), 0) {
    m_ownClock.animation = &animation;
    m_ownClock.playing = true;
    m_ownClock.end = animation.duration;
    m_ownClock.loop = loop;
    m_ownClock.cycles = loop && animation.duration > 0.0f;
    m_ownClock.posesNothing = animation.PosesNothing();
    m_ownClock.NoteStepLimit();
}

void TrackClock::NoteStepLimit() noexcept {
    if (cycles) {
        // The least float at or above the margin: a float time is below the
        // one exactly when it is below the other.
        float limit = static_cast<float>(surelyInLoopBelow);
        if (static_cast<double>(limit) < surelyInLoopBelow) {
            limit = NextAbove(limit);
        }
        stepLimit = limit;
    } else {
        stepLimit = completedOnce ? std::numeric_limits<float>::infinity() : end;
    }
}

float TrackClock::AnimationTime() const noexcept {
    if (end <= 0.0f) {
        return 0.0f;
    }
    if (loop) {
        const float time = std::fmod(trackTime, end);
        return time < 0.0f ? time + end : time;
    }
    return std::clamp(trackTime, 0.0f, end);
}

int TrackClock::AdvanceFully(float delta) noexcept {
    if (!std::isfinite(delta) || delta <= 0.0f) {
        return 0;
    }
    trackTime += delta;
    if (end <= 0.0f || !loop) {
        if (!completedOnce && trackTime >= end) {
            completedOnce = true;
            NoteStepLimit();
            return 1;
        }
        return 0;
    }
    // The count of loops begun before this step is kept from the last one
    // (the track time moves only here). A time short of the next loop's start
    // by a margin far wider than any rounding begins no loop: no division.
    if (static_cast<double>(trackTime) < surelyInLoopBelow) {
        return 0;
    }
    const double loops = std::floor(static_cast<double>(trackTime) / end);
    const double passed = loops - loopsBegun;
    loopsBegun = loops;
    surelyInLoopBelow = (loops + 1.0) * static_cast<double>(end) * (1.0 - 1.0e-6);
    NoteStepLimit();
    // A huge step tells at most a million completions; a time run out to
    // infinity tells none more.
    return passed > 0.0 ? static_cast<int>(std::min(passed, 1.0e6)) : 0;
}

void TrackEntry::Apply(Skeleton& skeleton) { Pose(*m_animation, AnimationTime(), skeleton, m_keys.data()); }

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

std::shared_ptr<AnimationState> AnimationState::Make(std::shared_ptr<const SkeletonData> data) {
    return std::allocate_shared<AnimationState>(RecyclingAllocator<AnimationState>(), std::move(data));
}

AnimationState::~AnimationState() {
    for (int i = 0; i < m_trackCount; ++i) {
        Vacate(m_tracks[static_cast<std::size_t>(i)]);
    }
}

void AnimationState::Vacate(Track& track) noexcept {
    if (track.entry) {
        track.entry->TakeClockBack();
        track.entry.reset();
        m_flags.showChanged = true;
    }
    track.clock = TrackClock{};
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Log::ErrorFormat("Skeleton \"{0}\": no track {1}", m_data->name(), trackIndex);
        return nullptr;
    }
    const AnimationData* animation = m_data->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::ErrorFormat("Skeleton \"{0}\" has no animation \"{1}\"", m_data->name(), animationName);
        return nullptr;
    }
    // Entries come and go with every motion a unit changes to: kept blocks.
    auto entry = Rx::detail::MakeShared<TrackEntry>(trackIndex, m_data, *animation, loop);
    Track& track = m_tracks[static_cast<std::size_t>(trackIndex)];
    Vacate(track);
    entry->MoveClock(track.clock);
    track.entry = entry;
    m_trackCount = std::max(m_trackCount, trackIndex + 1);
    m_flags.showChanged = true;
    NoteQuiet();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= m_trackCount) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(trackIndex)].entry;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex >= 0 && trackIndex < m_trackCount) {
        Vacate(m_tracks[static_cast<std::size_t>(trackIndex)]);
        NoteQuiet();
    }
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < m_trackCount; ++i) {
        Vacate(m_tracks[static_cast<std::size_t>(i)]);
    }
    m_trackCount = 0;
    m_flags.showChanged = true;
    m_flags.quiet = false;
}

void AnimationState::Update(float delta) {
    // Written for every track up to the count before it is read.
    Counts counts;
    if (Advance(delta, counts)) {
        Tell(counts);
    }
}

bool AnimationState::Advance(float delta, Counts& counts) noexcept {
    bool completed = false;
    for (int i = 0; i < m_trackCount; ++i) {
        TrackClock& clock = m_tracks[static_cast<std::size_t>(i)].clock;
        int count = 0;
        if (clock.playing) {
            count = clock.Advance(delta * clock.timeScale);
            m_flags.showChanged = m_flags.showChanged || !clock.posesNothing;
        }
        counts[static_cast<std::size_t>(i)] = count;
        // A playing clock's track holds its entry. Without a stream no
        // handler can run, which could ask another entry for its own.
        completed = completed || (count > 0 && Heard(static_cast<std::size_t>(i)));
    }
    return completed;
}

void AnimationState::Tell(const Counts& counts) {
    const auto tell = [](const TrackEntry& entry, int count) {
        // A handler may ask a later entry for its stream: look each time.
        for (int i = 0; i < count && entry.m_complete; ++i) {
            entry.m_complete->OnNext(Rx::Unit{});
        }
    };
    std::array<int, kMaxTracks> tracksTold;
    std::size_t told = 0;
    for (int i = 0; i < m_trackCount; ++i) {
        if (counts[static_cast<std::size_t>(i)] > 0) {
            tracksTold[told++] = i;
        }
    }
    // The entries told are held while their handlers run: a handler may clear
    // their tracks. Most updates tell one, held alone.
    if (told == 1) {
        const auto track = static_cast<std::size_t>(tracksTold[0]);
        const std::shared_ptr<TrackEntry> entry = m_tracks[track].entry;
        tell(*entry, counts[track]);
        return;
    }
    std::array<std::shared_ptr<TrackEntry>, kMaxTracks> held;
    for (std::size_t c = 0; c < told; ++c) {
        held[c] = m_tracks[static_cast<std::size_t>(tracksTold[c])].entry;
    }
    for (std::size_t c = 0; c < told; ++c) {
        tell(*held[c], counts[static_cast<std::size_t>(tracksTold[c])]);
    }
}

bool AnimationState::PoseAnew(Skeleton& skeleton) const {
    const auto shownNow = [this](std::size_t track) {
        const TrackClock& clock = m_tracks[track].clock;
        return clock.playing ? Shown{clock.animation, clock.PoseTime()} : Shown{};
    };
    bool same = HoldsPose(skeleton) && m_trackCount == m_shownCount;
    for (int i = 0; same && i < m_trackCount; ++i) {
        same = shownNow(static_cast<std::size_t>(i)) == m_tracks[static_cast<std::size_t>(i)].shown;
    }
    m_flags.showChanged = false;
    if (same) {
        return false;
    }
    m_shownAt = 0;
    skeleton.SetBonesToSetupPose();
    for (int i = 0; i < m_trackCount; ++i) {
        const auto t = static_cast<std::size_t>(i);
        if (const auto& entry = m_tracks[t].entry) {
            entry->Apply(skeleton);
        }
        m_tracks[t].shown = shownNow(t);
    }
    m_shownCount = m_trackCount;
    m_posedRevision = skeleton.revision();
    return true;
}

void ApplyAnimation(const AnimationData& animation, float time, Skeleton& skeleton) {
    // The reader gives a bone or a slot one timeline per animation at most.
    std::array<std::uint16_t, SkeletonData::kMaxBones * 3 + SkeletonData::kMaxSlots> kept{};
    if (KeptKeyCount(animation) <= kept.size()) {
        Pose(animation, time, skeleton, kept.data());
    } else {
        std::vector<std::uint16_t> more(KeptKeyCount(animation), 0);
        Pose(animation, time, skeleton, more.data());
    }
}

} // namespace Engine
