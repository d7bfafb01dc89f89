#pragma once
// A unit's rank, with the frame grade that shows it and the two frame sprites of
// that grade (unit icons and item icons). The sprites are named, not fetched: the
// user of a frame fetches it from its atlas.

#include "src/Data/ValueObject/ValueObject.h"

#include "src/Data/Sprite/SpriteManager.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quarn::Domain::ValueObject {

class Rank final : public ::ValueObject {
public:
    // An atlas and a sprite name within it.
    struct FrameSprite {
        FrameSprite(SpriteManager::Atlas atlas, std::string name) : Atlas(atlas), Name(std::move(name)) {}

        SpriteManager::Atlas Atlas;
        std::string Name;
    };

    explicit Rank(std::int32_t rank);

    // The rank passed in.
    std::int32_t Value() const noexcept { return m_Value; }
    // The frame grade 0 .. 5 of Value.
    std::int32_t FrameId() const noexcept { return m_FrameId; }
    // Atlas CharaFrame, "rank_frame_" and the grade in two digits.
    const FrameSprite& CharaFrame() const noexcept { return m_CharaFrame; }
    // Atlas ItemFrame, "common_itemframe_" and the grade in two digits.
    const FrameSprite& ItemFrame() const noexcept { return m_ItemFrame; }

    // The frame grade of Value: 0 for 0, 1 for 1, 2 for 2 to 3 and for every
    // negative rank, 3 for 4 to 6, 4 for 7 to 10, 5 from 11 on.
    std::int32_t GetRankImageId() const noexcept;
    static std::int32_t GetRankImageId(std::int32_t rank) noexcept;

    // True only for another Rank of the same Value.
    bool Equals(const ::ValueObject* obj) const override;
    std::int32_t GetHashCode() const override { return m_Value; }

    friend bool operator==(const Rank& a, const Rank& b) noexcept { return a.m_Value == b.m_Value; }

private:
    std::int32_t m_Value;
    std::int32_t m_FrameId;
    FrameSprite m_CharaFrame;
    FrameSprite m_ItemFrame;
};

} // namespace Quarn::Domain::ValueObject
