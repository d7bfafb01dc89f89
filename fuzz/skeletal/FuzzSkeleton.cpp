// Reads arbitrary bytes as a skeleton text. Beyond not crashing, a text the
// reader takes must hold only what the posing code relies on (parents before
// children, every index in range, keys ascending inside their animation), and
// every animation must pose the skeleton at its start, middle and end.

#include "engine/base/Log.h"
#include "engine/skeletal/AnimationState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Works on any key list whose elements have a `time`; an empty list passes.
template <class Keys>
void CheckKeys(const Keys& keys, float duration) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The order is strict, so equal times trap: with a duration of 1, keys at 0, 0.5, 1 pass,
        // while 0, 0.5, 0.5 trap at the third.
        if (keys[i].time < 0.0f || keys[i].time > duration || (i > 0 && keys[i].time <= keys[i - 1].time)) {
            __builtin_trap();
        }
    }
}

void Check(const Engine::SkeletonData& data) {
    const auto& bones = data.bones();
    if (bones.empty() || bones[0].parent != -1) {
        __builtin_trap();
    }
    // Bone 0 is the root, checked above, so this starts at 1. Bone 3 may hang from 0, 1 or 2 only,
    // which rules out cycles and a second root and lets one pass in index order meet each parent
    // first.
    for (std::size_t i = 1; i < bones.size(); ++i) {
        if (bones[i].parent < 0 || static_cast<std::size_t>(bones[i].parent) >= i) {
            __builtin_trap();
        }
    }
    for (const auto& slot : data.slots()) {
        if (slot.bone < 0 || static_cast<std::size_t>(slot.bone) >= bones.size()) {
            __builtin_trap();
        }
    }
    for (const auto& skin : data.skins()) {
        // A skin holds one entry per slot, so a valid slot index is valid in every skin too.
        if (skin.slots.size() != data.slots().size()) {
            __builtin_trap();
        }
    }
    for (const auto& animation : data.animations()) {
        for (const auto& timeline : animation.bones) {
            if (timeline.bone < 0 || static_cast<std::size_t>(timeline.bone) >= bones.size()) {
                __builtin_trap();
            }
            CheckKeys(timeline.translate, animation.duration);
            CheckKeys(timeline.rotate, animation.duration);
            CheckKeys(timeline.scale, animation.duration);
        }
        for (const auto& timeline : animation.slots) {
            if (timeline.slot < 0 || static_cast<std::size_t>(timeline.slot) >= data.slots().size()) {
                __builtin_trap();
            }
            CheckKeys(timeline.attachment, animation.duration);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static's initializer runs once, on the first input, and installs a sink that drops all
    // messages.
    static const bool quiet = [] {
        Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto skeleton = Engine::SkeletonData::Parse(text, "fuzz", error);
    if (!skeleton) {
        // A refused text must come with a reason; a null result with an empty error traps.
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    Check(*skeleton);
    Engine::Skeleton posed(skeleton);
    for (const std::string& skin : skeleton->SkinNames()) {
        if (!posed.SetSkin(skin)) {
            __builtin_trap();
        }
    }
    for (const auto& animation : skeleton->animations()) {
        // Each animation gets a fresh state, but `posed` is shared, so it starts from the pose the
        // previous animation left.
        Engine::AnimationState state(skeleton);
        if (!state.SetAnimation(0, animation.name, true)) {
            __builtin_trap();
        }
        // The values are steps, not times: a duration of 2 gives 0, 1, 1 and so reaches 0, 1 and
        // 2.
        for (const float step : {0.0f, animation.duration * 0.5f, animation.duration * 0.5f}) {
            state.Update(step);
            state.Apply(posed);
            posed.UpdateWorldTransform();
            for (std::size_t slot = 0; slot < skeleton->slots().size(); ++slot) {
                posed.SlotAttachment(slot);
            }
        }
    }
    return 0;
}
