/*
 * Turns a hit on a unit into a number on the lane: Play takes a popup, hangs it on the unit's
 * layer, places it and starts its animation. TakeFree supplies the popup, from the shared free
 * list first, then from a look at each one, and last by instantiating the template.
 * _damageAnimations, _popupObjects and the free list's entries are parallel, one index naming the
 * same popup in all three, so a change to one has to be made to the others.
 */
#include "src/Battle/Engine/DamageAnimation/DamageAnimationPlayer.h"

#include "src/Battle/Engine/DamageAnimation/DamageAnimation.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Quarn::Battle {

DamageAnimationPlayer::DamageAnimationPlayer()
    : _textParams{TextParam(155, 216, 255, 255, 26), // Ally
                  TextParam(255, 240, 0, 255, 26),   // Enemy
                  TextParam(255, 0, 12, 255, 50),    // Critical
                  TextParam(207, 150, 255, 255, 26), // Special
                  TextParam(71, 242, 95, 255, 26)},  // Heal
      _freeList(std::make_shared<UI::DamageAnimationFreeList>()) {
    // The popup is a built-in template of the battle; registered once per runtime.
    UI::DamageAnimation::RegisterTemplate();
}

const TextParam& DamageAnimationPlayer::Style(DamageReceiveType type) const {
    // A negative value becomes a very large number when cast to std::size_t, so the single compare
    // below covers both ends: -1 and 5 both fall to the enemy style.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(type));
    // A value outside the enumeration takes the enemy's plain style.
    return index < _textParams.size() ? _textParams[index]
                                      : _textParams[static_cast<std::size_t>(DamageReceiveType::Enemy)];
}

void DamageAnimationPlayer::DropGone() {
    std::erase_if(_damageAnimations, [](const Engine::Handle<UI::DamageAnimation>& popup) { return !popup; });
    _popupObjects.clear();
    // Emptied before it is sized again, because resizing alone keeps the old words, whose bits
    // follow the old numbering. With 3 popups left of 5, the one word would otherwise survive as
    // it was.
    _freeList->Resize(0);
    _freeList->Resize(_damageAnimations.size());
    for (std::size_t index = 0; index < _damageAnimations.size(); ++index) {
        UI::DamageAnimation& popup = *_damageAnimations[index];
        _popupObjects.push_back(popup.gameObject().Get());
        popup.JoinFreeList(_freeList, index);
        // The list's entries start as not free, so each is set here from the object's present
        // state.
        _freeList->Set(index, !_popupObjects.back()->ActiveSelf());
    }
}

inline DamageAnimationPlayer::Popup DamageAnimationPlayer::FreeAt(std::size_t index) const {
    // The handle is asked first: the raw object pointer beside it may only be read while the popup
    // still exists.
    UI::DamageAnimation* const popup = _damageAnimations[index].Get();
    const Engine::GameObject* const object = _popupObjects[index];
    return popup && !object->ActiveSelf() ? Popup{popup, &object->GetTransform()} : Popup{};
}

DamageAnimationPlayer::Popup DamageAnimationPlayer::TakeFree() {
    // A popup can only be gone with its lane layer; drop such handles.
    if (_freeList->TakeGone()) DropGone();
    for (std::size_t index = _freeList->First(); index != UI::DamageAnimationFreeList::None;
         index = _freeList->First()) {
        // A popup that is returned keeps its bit here, and clears it itself once it is switched
        // on. One that proves not free has its bit cleared below, so First moves on and the loop
        // ends.
        if (const Popup popup = FreeAt(index); popup.animation) return popup;
        // Switched on again while its layer was off: not free after all.
        _freeList->Set(index, false);
    }
    // One switched off while its layer was off never told the list; while
    // every popup shows, there is none such.
    if (_freeList->Showing() < _damageAnimations.size()) {
        for (std::size_t index = 0; index < _damageAnimations.size(); ++index) {
            if (const Popup popup = FreeAt(index); popup.animation) return popup;
        }
    }
    const Engine::Template original = Engine::Resources::Load<Engine::GameObject>(UI::DamageAnimation::TemplatePath);
    if (!original) {
        Engine::Log::Error("DamageAnimationPlayer: there is no template " +
                           std::string(UI::DamageAnimation::TemplatePath));
        return {};
    }
    const auto popup = Engine::Instantiate(original)->GetComponent<UI::DamageAnimation>();
    if (!popup) {
        Engine::Log::Error("DamageAnimationPlayer: the template " + std::string(UI::DamageAnimation::TemplatePath) +
                           " has no DamageAnimation");
        return {};
    }
    _damageAnimations.push_back(popup);
    _popupObjects.push_back(popup->gameObject().Get());
    // Room comes before joining, since Set ignores an index beyond the words: the 65th popup,
    // index 64, needs a second word.
    _freeList->Resize(_damageAnimations.size());
    popup->JoinFreeList(_freeList, _damageAnimations.size() - 1);
    return {popup.Get(), &_popupObjects.back()->GetTransform()};
}

void DamageAnimationPlayer::Play(const Engine::Handle<Engine::RectTransform>& unitRectTransform, DamageReceiveType type,
                                 std::int32_t amount) {
    const Engine::RectTransform* const unit = unitRectTransform.Get();
    // Tested before TakeFree, so a unit that is gone costs no new popup.
    if (!unit) return;
    const Popup popup = TakeFree();
    if (!popup.animation) return;
    const Engine::Transform* const row = unit->parentTransform();
    Engine::Transform* const layer = row ? row->parentTransform() : nullptr;
    Engine::Transform& transform = *popup.transform;
    // A popup shown again under the same layer is already its child, where
    // SetParent would change nothing.
    if (transform.parentTransform() != layer) {
        transform.SetParent(Engine::Handle<Engine::Transform>(layer), false);
    }
    // Units whose addresses hash to the same of the 64 slots overwrite each other's entry. That
    // only costs working the position out again, because the unit is compared as well as the
    // version. An unused slot holds a null unit and so never matches.
    Placement& placement = PlacementOf(unit);
    const std::uint64_t version = unit->WorldPlacementVersion();
    if (placement.unit == unit && placement.version == version) {
        transform.SetLocalPosition(placement.local);
    } else {
        transform.SetPosition(unit->position());
        // The local position is read back after both SetParent and SetPosition, so what is
        // remembered is relative to the layer.
        placement = {unit, version, transform.localPosition()};
    }
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    // Last, because it switches the object on: by then the number is already in place and at full
    // scale.
    popup.animation->Play(Style(type), amount);
}

} // namespace Quarn::Battle
