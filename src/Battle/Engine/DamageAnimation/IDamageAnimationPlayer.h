#pragma once
// The numbers that rise from a unit on the lane when it takes damage or is
// healed, in the style of whose unit it is and of the kind of hit.
// Main thread only.

#include "engine/core/Handle.h"

#include <cstdint>

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Quarn::Battle {

enum class DamageReceiveType : std::int32_t {
    Ally = 0,
    Enemy = 1,
    Critical = 2,
    Special = 3,
    Heal = 4,
};

class IDamageAnimationPlayer {
public:
    virtual ~IDamageAnimationPlayer() = default;

    // Shows `amount` at the unit's rectangle; nothing for a unit that is gone.
    virtual void Play(const Engine::Handle<Engine::RectTransform>& unitRectTransform, DamageReceiveType type,
                      std::int32_t amount) = 0;
};

} // namespace Quarn::Battle
