/*
 * Keeps one skeleton's local bone poses, slot attachment names and skin over shared data, and
 * turns the poses into world transforms. World transforms stay as they were until
 * UpdateWorldTransform runs, so it must follow posing. Slots hold only names, looked up in the
 * skin at each query, so a change of skin needs no pass over them.
 */
#include "engine/skeletal/Skeleton.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {

// Scales first, then rotates, then moves: with 90 degrees and scales 2 and 1, the point (1, 0)
// lands at (x, y + 2).
Affine2 Affine2::Compose(float x, float y, float degrees, float scaleX, float scaleY) noexcept {
    const float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * scaleX, -sine * scaleY, sine * scaleX, cosine * scaleY, x, y};
}

namespace {

std::uint64_t NextSkeletonId() noexcept {
    static std::atomic<std::uint64_t> next{0};
    // fetch_add gives the value before the addition, so ids start at 1; relaxed order is enough,
    // as only their being distinct matters.
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_id(NextSkeletonId()), m_data(std::move(data)) {
    m_pose.resize(m_data->bones().size());
    m_world.resize(m_data->bones().size());
    m_attachments.resize(m_data->slots().size());
    m_skin = m_data->DefaultSkin();
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = m_data->FindSkin(name);
    if (skin == nullptr) {
        return false;
    }
    if (m_skin != skin) {
        m_skin = skin;
        Changed();
    }
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    const auto& setup = m_data->setupPose();
    std::copy(setup.begin(), setup.end(), m_pose.begin());
    Changed();
}

void Skeleton::SetSlotsToSetupPose() {
    const auto& slots = m_data->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        m_attachments[i] = slots[i].attachment;
    }
    Changed();
}

void Skeleton::SetSlotAttachmentName(std::size_t slot, std::string_view name) {
    std::string& shown = m_attachments.at(slot);
    // Setting the name already there must not count as a change, or an animation repeating it
    // would force needless work.
    if (shown != name) {
        shown.assign(name);
        Changed();
    }
}

void Skeleton::UpdateWorldTransform() {
    if (m_worldRevision == m_revision) {
        return;
    }
    m_worldRevision = m_revision;
    const int* parents = m_data->parents().data();
    const std::size_t count = m_pose.size();
    for (std::size_t i = 0; i < count; ++i) {
        const BonePose& pose = m_pose[i];
        const Affine2 local = Affine2::Compose(pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY);
        // The reader puts every parent before its children.
        m_world[i] = parents[i] < 0 ? local : m_world[static_cast<std::size_t>(parents[i])] * local;
    }
}

const AttachmentData* Skeleton::SlotAttachment(std::size_t slot) const noexcept {
    if (slot >= m_attachments.size() || m_attachments[slot].empty()) {
        return nullptr;
    }
    if (m_skin != nullptr) {
        if (const AttachmentData* found = m_skin->Find(slot, m_attachments[slot])) {
            return found;
        }
    }
    const SkinData* fallback = m_data->DefaultSkin();
    // A skin without the attachment falls back to the default one, unless that is the skin just
    // searched.
    return fallback != nullptr && fallback != m_skin ? fallback->Find(slot, m_attachments[slot]) : nullptr;
}

} // namespace Engine
