/*
 * Maps a rank to a frame grade from 0 to 5 and builds both frame sprite names from that grade.
 * Rank 5, for example, has grade 3 and so the unit frame "rank_frame_03".
 */
#include "src/Data/ValueObject/Rank.h"

#include "engine/base/Format.h"

namespace Quarn::Domain::ValueObject {

// m_FrameId has to stay declared before the two sprites, because members are initialised in
// declaration order and both names read it.
Rank::Rank(std::int32_t rank)
    : m_Value(rank), m_FrameId(GetRankImageId(rank)),
      m_CharaFrame(SpriteManager::Atlas::CharaFrame, Engine::Format("rank_frame_{0:D2}", m_FrameId)),
      m_ItemFrame(SpriteManager::Atlas::ItemFrame, Engine::Format("common_itemframe_{0:D2}", m_FrameId)) {}

std::int32_t Rank::GetRankImageId() const noexcept { return GetRankImageId(m_Value); }

std::int32_t Rank::GetRankImageId(std::int32_t rank) noexcept {
    if (rank == 0) return 0;
    if (rank == 1) return 1;
    if (rank <= 3) return 2; // 2 and 3, and every negative rank
    if (rank <= 6) return 3;
    if (rank <= 10) return 4;
    return 5;
}

bool Rank::Equals(const ::ValueObject* obj) const {
    // Rank is final: a Rank is exactly that type.
    const auto* other = dynamic_cast<const Rank*>(obj);
    return other != nullptr && other->m_Value == m_Value;
}

} // namespace Quarn::Domain::ValueObject
