#pragma once
// A posed instance of a skeleton's data: every bone's local pose and its
// world transform (in the skeleton's space), every slot's shown attachment
// and the skin the attachments are looked up in. One per graphic.
//
// A slot shows the attachment of its current name from the current skin, or,
// when that skin lacks it, from the "default" skin. Bones are posed back to
// their set-up pose before the animations are applied (see AnimationState);
// slots keep their attachment until a key or SetSlotsToSetupPose changes it.
//
// Every change (a pose written, an attachment or the skin changed) moves the
// revision on; getting the bones for writing counts as one. What was computed
// from the skeleton at a revision still holds while the revision is the same:
// UpdateWorldTransform does nothing then, and the animation state and the
// graphic skip what they would only repeat. The revisions of all skeletons
// come from one clock, so no two skeletons ever share one: a revision tells
// the skeleton as well as its pose. Main thread only.

#include "engine/rx/detail/SmallBlocks.h"
#include "engine/skeletal/SkeletonData.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // This after `inner`: the point goes through `inner` first.
    Affine2 operator*(const Affine2& inner) const noexcept {
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,        c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
    }
    // Translation, rotation (degrees) and scale, applied scale first.
    static Affine2 Compose(float x, float y, float degrees, float scaleX, float scaleY) noexcept;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& data() const noexcept { return m_data; }

    // The skin in use; null for none (only the "default" skin then answers).
    const SkinData* skin() const noexcept { return m_skin; }
    // False, changing nothing, when the data has no skin of that name.
    bool SetSkin(std::string_view name);

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }

    // A skeleton comes with each unit that enters a battle, its arrays in the
    // few sizes of its models: kept small blocks.
    template <class T>
    using Array = Rx::detail::SmallBlockVector<T>;

    Array<BonePose>& bones() noexcept {
        Changed();
        return m_pose;
    }
    const Array<BonePose>& bones() const noexcept { return m_pose; }
    // Computes every bone's world transform from the local poses (nothing
    // when they have not changed since it last did).
    void UpdateWorldTransform();
    const Array<Affine2>& world() const noexcept { return m_world; }

    // The name of the attachment a slot shows; empty for none.
    const std::string& SlotAttachmentName(std::size_t slot) const { return m_attachments.at(slot); }
    void SetSlotAttachmentName(std::size_t slot, std::string_view name);
    // The attachment a slot shows; null for none.
    const AttachmentData* SlotAttachment(std::size_t slot) const noexcept;

    // Unique to this skeleton among all made in the process.
    std::uint64_t id() const noexcept { return m_id; }
    std::uint64_t revision() const noexcept { return m_revision; }

private:
    // Moves the revision on to the clock's next value.
    void Changed() noexcept { m_revision = s_revisionClock.fetch_add(1, std::memory_order_relaxed) + 1; }

    // The last revision any skeleton took (none is 0).
    static inline std::atomic<std::uint64_t> s_revisionClock{0};

    // What a frame reads (whether the pose changed) comes first.
    std::uint64_t m_id;
    std::uint64_t m_revision = 0; // a change is made before the skeleton is handed out
    // The revision the world transforms were computed at; none yet.
    std::uint64_t m_worldRevision = ~std::uint64_t{0};
    std::shared_ptr<const SkeletonData> m_data;
    const SkinData* m_skin = nullptr;
    Array<BonePose> m_pose;
    Array<Affine2> m_world;
    Array<std::string> m_attachments;
};

} // namespace Engine
