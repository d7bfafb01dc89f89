#pragma once
// The battle's damage numbers: one popup from the template
// "Templates/Battle/DamageValue" per number on screen at once, made when none
// is free and reused once its animation has ended; popups are never destroyed
// during the battle. Styles per receive type: ally 155/216/255, enemy 255/240/0,
// critical 255/0/12 at size 50, special 207/150/255, heal 71/242/95, all
// opaque and of size 26 unless said. Building the player registers the
// popup template when the runtime lacks it.
//
// A free popup is found through a free list that the popups keep up to date
// as their objects are switched off and on; the first free one in the order
// made is taken, as a look over every popup would.
//
// A number sits on the lane layer above the unit rows (the parent of the
// unit's parent), at the unit's rectangle. Main thread only.

#include "src/Battle/Engine/DamageAnimation/IDamageAnimationPlayer.h"
#include "src/Battle/Engine/DamageAnimation/TextParam.h"

#include "engine/core/Handle.h"

#include <array>
#include <memory>
#include <vector>

namespace Quarn::Battle {

namespace UI {
class DamageAnimation;
class DamageAnimationFreeList;
} // namespace UI

class DamageAnimationPlayer final : public IDamageAnimationPlayer {
public:
    DamageAnimationPlayer();

    void Play(const Engine::Handle<Engine::RectTransform>& unitRectTransform, DamageReceiveType type,
              std::int32_t amount) override;

    // The style of a receive type.
    const TextParam& Style(DamageReceiveType type) const;
    // Every popup made, in the order made (a destroyed one reads null until the
    // next Play drops it).
    const std::vector<Engine::Handle<UI::DamageAnimation>>& DamageAnimations() const { return _damageAnimations; }

private:
    Engine::Handle<UI::DamageAnimation> TakeFree();
    // Drops the handles of deleted popups and numbers the rest again.
    void DropGone();

    // Indexed by the receive type's value.
    std::array<TextParam, 5> _textParams;
    std::vector<Engine::Handle<UI::DamageAnimation>> _damageAnimations;
    std::shared_ptr<UI::DamageAnimationFreeList> _freeList;
};

} // namespace Quarn::Battle
