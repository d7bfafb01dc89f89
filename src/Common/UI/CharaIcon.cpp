/*
 * Draws a unit as face, rank frame and stars, and copes with icons that are refilled while a face
 * is still loading. The two-argument SetData stores the unit and hands over to the virtual
 * SetData, which draws the frame and stars at once and requests the face. Each request carries a
 * number that OnFaceLoaded compares with the latest one, so late results cannot replace the
 * current face. The long press is wired by a coroutine that needs one frame between removing the
 * old button and using the new one.
 */
#include "src/Common/UI/CharaIcon.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"
#include "src/Data/Sprite/SpriteManager.h"
#include "src/Data/Unit/CharaModelHelper.h"
#include "src/Data/Unit/IUnitData.h"
#include "src/Data/ZR/ButtonExtension.h"

#include "engine/base/Format.h"
#include "engine/ui/Button.h"

#include <utility>

namespace Common::UI {

namespace {

// A lit star, or a dark one.
std::shared_ptr<Engine::Sprite> StarSprite(bool lit) {
    // A lit star is "rarity_icon_01" and a dark one "rarity_icon_02".
    return SpriteManager::GetSprite(SpriteManager::Atlas::CharaFrame, Engine::Format("rarity_icon_{0:D2}", lit ? 1 : 2),
                                    "", false, false);
}

} // namespace

void CharaIcon::SetData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit, bool showDetail) {
    if (!unit) {
        SetEmptyData();
        return;
    }
    _showDetail = showDetail;
    UnitData = std::move(unit);
    SetData();
}

void CharaIcon::SetEmptyData() {
    // Makes any face still on its way count as outdated, so it cannot fill the emptied icon.
    ++_faceRequest;
    _faceSprite.reset();
    ShowObject(false);
    if (_charaImage) _charaImage->SetSprite(nullptr);
    if (_frameImage) {
        _frameImage->SetSprite(
            SpriteManager::GetSprite(SpriteManager::Atlas::CharaFrame, "rank_frame_00", "", false, false));
    }
}

void CharaIcon::SetData() {
    if (!UnitData) return;
    ShowObject(true);

    if (_charaImage) {
        // The number is raised and the old face dropped before the load starts, so the callback
        // finds both up to date whenever it comes.
        const std::uint64_t request = ++_faceRequest;
        _faceSprite.reset();
        const Engine::Handle<CharaIcon> self(this);
        AsyncSpriteLoadHelper::AsyncGetCharaIconSprite(UnitData->ImageId(), _charaImage,
                                                       [self, request](std::shared_ptr<Engine::Sprite> sprite) {
                                                           if (self) self->OnFaceLoaded(request, std::move(sprite));
                                                       });
    }

    if (_frameImage) _frameImage->SetSprite(Quarn::Domain::Chara::CharaModelHelper::GetFrameSprite(UnitData.get()));

    const std::int32_t rarity = UnitData->RareId();
    // With rarity 3, indexes 0 to 2 are lit (2 + 1 <= 3) and index 3 is dark (4 <= 3 fails).
    for (std::size_t i = 0; i < _rareImages.size(); ++i) {
        if (_rareImages[i]) _rareImages[i]->SetSprite(StarSprite(static_cast<std::int32_t>(i + 1) <= rarity));
    }

    if (_showDetail) StartCoroutine(WireLongPress());
}

void CharaIcon::OnFaceLoaded(std::uint64_t request, std::shared_ptr<Engine::Sprite> sprite) {
    if (!_charaImage || !sprite) return;
    if (request != _faceRequest) {
        // An older face came in late over the current request's: put the current
        // face back, or keep the face hidden until it arrives.
        _charaImage->SetSprite(_faceSprite);
        if (!_faceSprite) _charaImage->SetEnabled(false);
        return;
    }
    // Kept so that an outdated face arriving later can be replaced with this one.
    _faceSprite = std::move(sprite);
    _charaImage->SetNativeSize();
}

Engine::Routine CharaIcon::WireLongPress() {
    if (_frameImage) ExtensionMethodUtil::SafeRemoveComponent<Engine::Button>(*_frameImage->gameObject());
    // The button goes at the end of this frame; its successor comes in the next.
    co_await Engine::NextFrame{};
    if (!_frameImage) co_return;
    const auto button = ExtensionMethodUtil::SafeGetComponent<ZR::ButtonExtension>(*_frameImage->gameObject());
    // Each redraw with the detail switch on comes through here again; without this, one press
    // would run several listeners.
    button->onLongPress.RemoveAllListeners();
    const Engine::Handle<CharaIcon> self(this);
    button->onLongPress.AddListener([self] {
        // The unit is read at the moment of the press, so a refilled icon reports the unit it
        // holds then.
        if (self && self->UnitData) self->ShowUnitDetail(self->UnitData->UnitId());
    });
}

void CharaIcon::ShowObject(bool show) {
    if (_charaImage) _charaImage->gameObject()->SetActive(show);
    if (_rareImageParent) _rareImageParent->SetActive(show);
}

void CharaIcon::SetButtonAction(std::function<void()> action) {
    const auto button = GetComponentInChildren<Engine::Button>();
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(action));
    button->SetInteractable(true);
}

void CharaIcon::ShowUnitDetail(std::int32_t unitId) { static_cast<void>(unitId); }

} // namespace Common::UI
