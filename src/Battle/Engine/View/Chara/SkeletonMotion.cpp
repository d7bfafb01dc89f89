/*
 * Supplies the table that SkeletonChangeMotion reads once and checks against each model's
 * animations. A state left out of it finds no motion there, so asking for that state leaves the
 * current animation running.
 */
#include "src/Battle/Engine/View/Chara/SkeletonMotion.h"

namespace Quarn::View::Chara {

std::vector<std::pair<SkeletonAnimationState, SkeletonMotion>> SkeletonMotion::GetSkeletonMotions() {
    return {
        {SkeletonAnimationState::ANIME_WAIT, SkeletonMotion("Wait", true)},
        {SkeletonAnimationState::ANIME_DASH, SkeletonMotion("Revive", true)},
        {SkeletonAnimationState::ANIME_RUN, SkeletonMotion("Run", true)},
        {SkeletonAnimationState::ANIME_DAMAGE, SkeletonMotion("Damage", true)},
        {SkeletonAnimationState::ANIME_ATTACK_BEFORE, SkeletonMotion("Charge", false)},
        {SkeletonAnimationState::ANIME_ATTACK, SkeletonMotion("Attack", false)},
    };
}

} // namespace Quarn::View::Chara
