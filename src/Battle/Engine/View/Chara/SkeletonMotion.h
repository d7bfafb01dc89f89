#pragma once
// One motion of a unit model: the name of its animation and whether it loops.

#include "src/Battle/Engine/View/Chara/SkeletonAnimationState.h"

#include <string>
#include <utility>
#include <vector>

namespace Quarn::View::Chara {

class SkeletonMotion {
public:
    SkeletonMotion() = default;
    SkeletonMotion(std::string motionName, bool isLoop) : MotionName(std::move(motionName)), IsLoop(isLoop) {}

    // The default motions, a new table on every call, in this order: wait
    // "Wait", dash "Revive", run "Run", damage "Damage" (all looping), then
    // attack-before "Charge" and attack "Attack" (played once). Dead has none.
    static std::vector<std::pair<SkeletonAnimationState, SkeletonMotion>> GetSkeletonMotions();

    std::string MotionName;
    bool IsLoop = false;
};

} // namespace Quarn::View::Chara
