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
// unit's parent), at the unit's rectangle. Where a unit's number went is
// remembered with the unit's world placement version: the layer is in the
// unit's chain of parents, so while that version stands the number's local
// position there is the one worked out before, and a unit hit again where it
// stands is not placed through the whole chain again. Main thread only.

#include "src/Battle/Engine/DamageAnimation/IDamageAnimationPlayer.h"
#include "src/Battle/Engine/DamageAnimation/TextParam.h"

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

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
    // A popup found free, with its object's transform (none when none was).
    struct Popup {
        UI::DamageAnimation* animation = nullptr;
        Engine::Transform* transform = nullptr;
    };
    Popup TakeFree();
    // The popup at `index` when it is there and its object switched off.
    [[gnu::always_inline]] Popup FreeAt(std::size_t index) const;
    // Drops the handles of deleted popups and numbers the rest again.
    void DropGone();

    // A unit's number's local position under the unit's layer, worked out at
    // the unit's world placement version `version`. A transform made later at
    // the same address starts at a newer version, so it never reads another's.
    struct Placement {
        const Engine::Transform* unit = nullptr;
        std::uint64_t version = 0;
        Engine::Vector3 local;
    };
    static constexpr unsigned kPlacementBits = 6;
    Placement& PlacementOf(const Engine::Transform* unit) {
        // The address spread over the slots by a multiplicative hash.
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(unit);
        return _placements[(address * 0x9E3779B97F4A7C15ull) >> (64 - kPlacementBits)];
    }

    // Indexed by the receive type's value.
    std::array<TextParam, 5> _textParams;
    std::vector<Engine::Handle<UI::DamageAnimation>> _damageAnimations;
    // Each popup's object, beside its handle: read only once the handle has
    // found the popup, whose object lives at least as long as it does.
    std::vector<const Engine::GameObject*> _popupObjects;
    std::shared_ptr<UI::DamageAnimationFreeList> _freeList;
    std::array<Placement, std::size_t{1} << kPlacementBits> _placements{};
};

} // namespace Quarn::Battle
