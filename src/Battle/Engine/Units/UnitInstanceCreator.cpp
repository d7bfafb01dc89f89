/*
 * Turns an image id into a model instance with its motion driver, at once through Load or over
 * several frames through AsyncLoad. Both ways meet in Load: the routine behind AsyncLoad waits for
 * the download to finish, then calls Load on the creator it was handed. The creator with the
 * effect wraps a plain one and adds the aura to what that one built. InitializeMotion acts on the
 * driver kept from an earlier Load, so it has to come after it.
 */
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"

#include "src/App/Common/Proxy/RoutineProxy.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"
#include "src/Data/Template/SceneObjectAssetBundleDownloader.h"
#include "src/Data/Template/SceneObjectManager.h"
#include "src/Presentation/Chara/View/OsteographPreDestoryProcessor.h"

#include "engine/base/Format.h"
#include "engine/base/RecyclingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/skeletal/SkeletonGraphic.h"

#include <map>
#include <string>
#include <utility>

namespace AppBattle::Units {

namespace {

// The model's template path for an image id, written once: the units of a kind
// are loaded again and again. Main thread only.
const std::string& ModelPath(int imageUnitId) {
    static std::map<int, std::string> s_Paths;
    // One search serves both the lookup and the insertion, as lower_bound also yields the hint for
    // emplace_hint. Id 12 gives "Templates/CharaMotion/chara_12". The returned reference stays
    // valid because map nodes don't move and no entry is erased.
    const auto found = s_Paths.lower_bound(imageUnitId);
    if (found != s_Paths.end() && found->first == imageUnitId) return found->second;
    return s_Paths
        .emplace_hint(found, imageUnitId, Engine::Format(UnitInstanceCreator::TemplatePathFormat, imageUnitId))
        ->second;
}

} // namespace

UnitInstanceCreator::UnitInstanceCreator(int iImageUnitId, bool iIsEnemy)
    : _imageUnitId(iImageUnitId), _isEnemy(iIsEnemy) {}

UnitInstanceCreator::~UnitInstanceCreator() = default;

Engine::Handle<Engine::GameObject>
UnitInstanceCreator::InstantiateModel(const std::string& path, bool isReverse,
                                      std::shared_ptr<Quarn::View::Chara::SkeletonChangeMotion>& motion) {
    const auto manager = SceneObjectManager::Instance();
    const Engine::Template model = manager ? manager->LoadSceneObject(path, false) : Engine::Template();
    if (!model) return {};
    const auto instance = Engine::Instantiate(model, nullptr);
    if (!instance) return {};
    const auto graphic = instance->GetComponentInChildren<Engine::SkeletonGraphic>(true);
    // Made from the blocks of the motions of units gone, once the lane has warmed up.
    motion = std::allocate_shared<Quarn::View::Chara::SkeletonChangeMotion>(
        Engine::RecyclingAllocator<Quarn::View::Chara::SkeletonChangeMotion>(), graphic, isReverse);
    instance->GetTransform().SetLocalScale(isReverse ? Engine::Vector3{-1.0f, 1.0f, 1.0f}
                                                     : Engine::Vector3{1.0f, 1.0f, 1.0f});
    return instance;
}

void UnitInstanceCreator::Load(Engine::Handle<Engine::GameObject>& iSceneObject, MotionPtr& iMotionChangeable) {
    // Cleared first, so that a failed load hands the caller neither a model nor a driver left from
    // before.
    iMotionChangeable = nullptr;
    iSceneObject = InstantiateModel(ModelPath(_imageUnitId), _isEnemy, _skeletonChangeMotion);
    if (!iSceneObject) return;
    iMotionChangeable = _skeletonChangeMotion;
    if (const auto graphic = _skeletonChangeMotion->Osteograph()) {
        using Quarn::Presentation::Chara::View::OsteographPreDestoryProcessor;
        // An existing processor is reused, so the graphic does not get a second one.
        auto processor = graphic->GetComponent<OsteographPreDestoryProcessor>();
        if (!processor) processor = graphic->gameObject()->AddComponent<OsteographPreDestoryProcessor>();
        processor->Initialize(graphic);
    }
}

void UnitInstanceCreator::AsyncLoad(OnComplete iOnComplete) {
    // shared_from_this needs a creator owned by a shared_ptr. One made on the stack or held in an
    // optional can only use Load.
    Quarn::Application::Common::Proxy::RoutineProxy::Go(
        RoutineLoad(shared_from_this(), _imageUnitId, std::move(iOnComplete)));
}

// The parameters are taken by value because the coroutine outlives its caller's statement: its
// frame keeps the creator and the callback alive across the frames it waits.
Engine::Routine UnitInstanceCreator::RoutineLoad(std::shared_ptr<IUnitInstanceCreator> creator, int imageUnitId,
                                                 OnComplete onComplete) {
    // Shared with the finish callback, so the flag exists for whichever of the two lasts longer.
    // If the callback runs before the loop is reached, no frame is waited.
    auto loading = std::make_shared<bool>(true);
    SceneObjectAssetBundleDownloader::Builder()
        .SetTemplatePath(SceneObjectManager::TemplatePath::CharaMotion)
        .SetTemplateSuffix(std::to_string(imageUnitId))
        .SetOnFinish([loading](Engine::Template) { *loading = false; })
        .Create();
    while (*loading) co_await Engine::NextFrame{};
    Engine::Handle<Engine::GameObject> instance;
    MotionPtr motion;
    // A virtual call: a creator with the effect adds its aura on this path too.
    creator->Load(instance, motion);
    // Called after a failed load as well, with a null instance and motion, so the receiver must
    // check them.
    if (onComplete) onComplete(instance, motion);
}

void UnitInstanceCreator::InitializeMotion() {
    if (_skeletonChangeMotion) _skeletonChangeMotion->Initialize();
}

UnitInstanceCreatorWithEffect::UnitInstanceCreatorWithEffect(int iImageUnitId, int iRareId, bool iIsEnemy)
    : _imageUnitId(iImageUnitId), _rareId(iRareId), _isEnemy(iIsEnemy) {}

void UnitInstanceCreatorWithEffect::Load(Engine::Handle<Engine::GameObject>& iSceneObject,
                                         MotionPtr& iMotionChangeable) {
    // Each Load replaces the former plain creator.
    _unitMotionLoader.emplace(_imageUnitId, _isEnemy);
    _unitMotionLoader->Load(iSceneObject, iMotionChangeable);
    if (!iSceneObject || (_rareId != 5 && _rareId != 4)) return;
    // The aura belongs to the battle's effects; the unit screens show none here.
    if (auto* scene = BattleSceneManager::Instance()) {
        const auto size = _rareId == 5 ? IBattleSceneNeighbours::AuraSize::Max : IBattleSceneNeighbours::AuraSize::Min;
        scene->Neighbours().PlayRarityAura(Engine::HandleCast<Engine::RectTransform>(iSceneObject->transform()), size);
    }
}

void UnitInstanceCreatorWithEffect::AsyncLoad(OnComplete iOnComplete) {
    // Passes itself, not the inner creator, which doesn't exist until Load runs.
    Quarn::Application::Common::Proxy::RoutineProxy::Go(
        UnitInstanceCreator::RoutineLoad(shared_from_this(), _imageUnitId, std::move(iOnComplete)));
}

void UnitInstanceCreatorWithEffect::AsyncLoad(OnCompleteWithId iOnComplete) {
    // Copied so that the lambda doesn't depend on this creator.
    const int imageUnitId = _imageUnitId;
    AsyncLoad(OnComplete([imageUnitId, onComplete = std::move(iOnComplete)](Engine::Handle<Engine::GameObject> object,
                                                                            MotionPtr motion) {
        if (onComplete) onComplete(object, std::move(motion), imageUnitId);
    }));
}

void UnitInstanceCreatorWithEffect::InitializeMotion() {
    if (_unitMotionLoader) _unitMotionLoader->InitializeMotion();
}

} // namespace AppBattle::Units
