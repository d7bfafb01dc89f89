#pragma once
// The set-up data of a skeletal model, read from our own JSON skeleton format
// (see engine/assets/SkeletonFormat.md): bones, slots in draw order, skins,
// animations, the set-up size and the follower bones. Immutable once read and
// shared by every graphic that shows the model.
//
// The reader is strict: a text that is not exactly the format, or that passes
// one of the limits below, is refused whole; Parse says why, Load logs that
// once as an error. Nothing of the text is trusted: every index is checked,
// every number is finite and inside its range, every name is unique where
// it is looked up by.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct BoneData {
    std::string name;
    // Index of the parent bone, always lower than the bone's own; -1 for the
    // root (bone 0, and only it).
    int parent = -1;
    float x = 0.0f;
    float y = 0.0f;
    // Degrees, counter-clockwise.
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Whether the graphic mirrors the bone as a child object of that name.
    bool follower = false;
};

// A bone's local pose: translation, rotation (degrees) and scale.
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    bool operator==(const BonePose&) const noexcept = default;
};

// A slot's index is its place in the draw order (0 is drawn first).
struct SlotData {
    std::string name;
    int bone = 0;
    // The attachment shown in the set-up pose; empty for none.
    std::string attachment;
};

// A picture of a slot: a sprite placed on the slot's bone.
struct AttachmentData {
    std::string name;
    std::string sprite;
    // The centre of the picture in the bone's space, its turn about that
    // centre (degrees) and its size in skeleton units.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct SkinData {
    std::string name;
    // Per slot index, the attachments this skin gives that slot.
    std::vector<std::vector<AttachmentData>> slots;

    const AttachmentData* Find(std::size_t slot, std::string_view attachment) const noexcept;
};

enum class CurveType { Linear, Stepped };

// A key's curve says how the value goes from this key to the next.
struct ScalarKey {
    float time = 0.0f;
    float value = 0.0f;
    CurveType curve = CurveType::Linear;
};

struct VectorKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    CurveType curve = CurveType::Linear;
};

// Translation is added to the set-up position, rotation to the set-up
// rotation, scale multiplies the set-up scale. Keys ascend strictly in time.
struct BoneTimeline {
    int bone = 0;
    std::vector<VectorKey> translate;
    std::vector<ScalarKey> rotate;
    std::vector<VectorKey> scale;
};

struct AttachmentKey {
    float time = 0.0f;
    // Empty hides the slot.
    std::string name;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    // Without timelines the animation poses nothing, whatever its time.
    bool PosesNothing() const noexcept { return bones.empty() && slots.empty(); }
};

class SkeletonData {
public:
    // Limits of the reader.
    static constexpr std::size_t kMaxTextBytes = 1u << 20;
    static constexpr int kMaxNesting = 8;
    static constexpr std::size_t kMaxNameBytes = 256;
    static constexpr std::size_t kMaxBones = 256;
    static constexpr std::size_t kMaxSlots = 256;
    static constexpr std::size_t kMaxSkins = 64;
    static constexpr std::size_t kMaxAttachmentsPerSlot = 64;
    static constexpr std::size_t kMaxAnimations = 256;
    static constexpr std::size_t kMaxKeysPerTimeline = 1024;
    static constexpr std::size_t kMaxKeysTotal = 65536;
    static constexpr float kMaxCoordinate = 1.0e6f;
    static constexpr float kMaxScale = 1000.0f;
    static constexpr float kMaxSize = 16384.0f;
    static constexpr float kMaxDuration = 3600.0f;
    static constexpr int kVersion = 1;

    // The data in `text`, or null with the reason in `error`. `name` is the
    // model's name (the asset's).
    static std::shared_ptr<const SkeletonData> Parse(std::string_view text, std::string name, std::string& error);
    // The same, logging one error naming `name` when the text is refused.
    static std::shared_ptr<const SkeletonData> Load(std::string_view text, std::string name);

    const std::string& name() const noexcept { return m_name; }
    float width() const noexcept { return m_width; }
    float height() const noexcept { return m_height; }
    // The name of the image asset whose sprites the skins name; empty when the
    // sprites come from elsewhere.
    const std::string& atlas() const noexcept { return m_atlas; }

    const std::vector<BoneData>& bones() const noexcept { return m_bones; }
    // The bones' set-up poses and parents, by bone index, packed for posing.
    const std::vector<BonePose>& setupPose() const noexcept { return m_setupPose; }
    const std::vector<int>& parents() const noexcept { return m_parents; }
    const std::vector<SlotData>& slots() const noexcept { return m_slots; }
    // "default" first, when the text has it.
    const std::vector<SkinData>& skins() const noexcept { return m_skins; }
    const std::vector<AnimationData>& animations() const noexcept { return m_animations; }

    // -1 / null when there is none of that name (names compare exactly).
    int FindBone(std::string_view name) const noexcept;
    int FindSlot(std::string_view name) const noexcept;
    const SkinData* FindSkin(std::string_view name) const noexcept;
    const SkinData* DefaultSkin() const noexcept { return FindSkin("default"); }
    const AnimationData* FindAnimation(std::string_view name) const noexcept;

    std::vector<std::string> AnimationNames() const;
    std::vector<std::string> SkinNames() const;

private:
    friend class SkeletonReader;
    SkeletonData() = default;

    std::string m_name;
    float m_width = 0.0f;
    float m_height = 0.0f;
    std::string m_atlas;
    std::vector<BoneData> m_bones;
    std::vector<BonePose> m_setupPose;
    std::vector<int> m_parents;
    std::vector<SlotData> m_slots;
    std::vector<SkinData> m_skins;
    std::vector<AnimationData> m_animations;
};

} // namespace Engine
