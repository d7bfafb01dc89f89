/*
 * Shows one unit model at a time and passes motions and touches to it. SetData removes the shown
 * model, works out image id and rarity, and starts a load through modelLoader or LoadWithEffect.
 * OnModelLoadedFor accepts the result only if its image id is still the wanted one, then attaches
 * the touch button, places the model and starts its walk. CentreRoot corrects the sideways
 * position a frame later.
 */
#include "src/Common/UI/CharaMotionView.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/View/Chara/IMotionChangeable.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/User/Unit/UnitList.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace Common::UI {

void CharaMotionView::SetData(std::int32_t unitId, std::int32_t rarity) {
    if (unitObj) {
        Engine::Object::Destroy(unitObj);
        unitObj = {};
    }
    const auto row = Quarn::Domain::MasterModel::Units::Get(unitId);
    const auto owned = Quarn::Domain::User::UnitList::Instance()->GetUnit(unitId);
    if (rarity == 0) rarity = owned ? owned->Rarity() : 1;
    // An unknown unit still goes through the loader, with image id 0.
    imageId = row ? row->SkeletonImageId : 0;

    const Engine::Handle<CharaMotionView> self(this);
    auto onLoaded = [self](Engine::Handle<Engine::GameObject> object, MotionPtr motion, int loadedImageId) {
        // The load can outlast the view, so the callback holds a handle and tests it instead of
        // relying on a bare pointer.
        if (self) {
            self->OnModelLoadedFor(object, std::move(motion), loadedImageId);
        } else if (object) {
            // The view went while the model was on its way.
            Engine::Object::Destroy(object);
        }
    };
    if (modelLoader) {
        modelLoader(imageId, rarity, false, std::move(onLoaded));
    } else {
        LoadWithEffect(imageId, rarity, false, std::move(onLoaded));
    }
}

void CharaMotionView::LoadWithEffect(int iImageUnitId, int iRareId, bool iIsEnemy, OnModelLoaded onLoaded) {
    std::make_shared<AppBattle::Units::UnitInstanceCreatorWithEffect>(iImageUnitId, iRareId, iIsEnemy)
        ->AsyncLoad(AppBattle::Units::UnitInstanceCreatorWithEffect::OnCompleteWithId(std::move(onLoaded)));
}

void CharaMotionView::OnModelLoadedFor(Engine::Handle<Engine::GameObject> object, MotionPtr motion, int loadedImageId) {
    if (!object) return;
    // If image 10 is requested and then image 20, the model for 10 arrives with 10 != 20 and is
    // destroyed.
    if (loadedImageId != imageId) {
        Engine::Object::Destroy(object);
        return;
    }
    // Two requests for the same image id both pass the check above, so the second model has to
    // replace the first.
    if (unitObj) Engine::Object::Destroy(unitObj);
    unitObj = object;
    motionChangeable = std::move(motion);

    const auto button = ExtensionMethodUtil::SafeGetComponent<Engine::Button>(*object);
    const Engine::Handle<CharaMotionView> self(this);
    button->onClick().AddListener([self] {
        // onTouched is looked up on each click, so callbacks set or added after the model was
        // loaded work too.
        if (self && self->onTouched) self->onTouched();
    });

    object->transform()->SetParent(transform(), false);
    object->transform()->SetLocalScale(Engine::Vector3::One());
    if (const auto rect = object->GetComponent<Engine::RectTransform>()) {
        // Anchors and vertical pivot all sit at the bottom, which puts the model's lower edge on
        // the view's; the horizontal pivot is kept.
        rect->SetAnchorMin({0.5f, 0.0f});
        rect->SetAnchorMax({0.5f, 0.0f});
        rect->SetPivot({rect->pivot().x, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    object->transform()->SetLocalEulerAngles(Engine::Vector3{});
    const auto local = object->transform()->localPosition();
    object->transform()->SetLocalPosition({local.x, local.y, 0.0f});

    StartCoroutine(CentreRoot(object));
    if (motionChangeable) motionChangeable->ChangeMotion(UnitState::STATE_WALK);
}

Engine::Routine CharaMotionView::CentreRoot(Engine::Handle<Engine::GameObject> model) {
    co_await Engine::NextFrame{};
    // The model may have been replaced or destroyed during the wait.
    if (!model) co_return;
    const auto root = ExtensionMethodUtil::FindTransform(*model->transform(), "root");
    if (!root) co_return;
    const Engine::Vector3 inView = transform()->InverseTransformPoint(root->position());
    const Engine::Vector3 current = model->transform()->localPosition();
    // With the model at x = 0 and its root at x = 30 in the view, the model moves to −30 and the
    // root lands on 0.
    model->transform()->SetLocalPosition({-inView.x, current.y, 0.0f});
}

void CharaMotionView::ChangeMotion(UnitState state) {
    if (motionChangeable) motionChangeable->ChangeMotion(state);
}

void CharaMotionView::SetTouchAction(std::function<void()> callback) { onTouched = std::move(callback); }

void CharaMotionView::AddTouchAction(std::function<void()> callback) {
    if (!callback) return;
    if (!onTouched) {
        onTouched = std::move(callback);
        return;
    }
    // The old callback is moved into the new closure before onTouched is overwritten. Both parts
    // are known to be non-empty here, so they are called without a test.
    onTouched = [first = std::move(onTouched), second = std::move(callback)] {
        first();
        second();
    };
}

} // namespace Common::UI
