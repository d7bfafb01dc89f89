#pragma once
// The motions a unit's skeletal model is driven through.

#include <cstdint>

namespace Quarn::View::Chara {

enum class SkeletonAnimationState : std::int32_t {
    ANIME_WAIT = 0,
    ANIME_DASH = 1,
    ANIME_RUN = 2,
    ANIME_ATTACK_BEFORE = 3,
    ANIME_ATTACK = 4,
    ANIME_DAMAGE = 5,
    ANIME_DEAD = 6,
};

} // namespace Quarn::View::Chara
