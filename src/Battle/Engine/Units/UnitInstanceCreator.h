#pragma once
// Loads a unit's model "Templates/CharaMotion/chara_{image id}" through the
// template manager and builds its motion driver: an enemy's model is mirrored
// (scale x -1, facing left) and its driver takes the "reverse" skin. The
// skeletal graphic is frozen when the next scene change has faded out, so the
// model stops animating while the scene is torn down.
//
// UnitInstanceCreatorWithEffect adds the rarity aura (large for rarity 5, small
// for 4) in the battle, through the battle scene's presentation.

#include "src/Battle/Engine/Units/IUnitInstanceCreator.h"

#include "engine/core/Routine.h"

#include <memory>
#include <optional>
#include <string>

namespace Quarn::View::Chara {
class SkeletonChangeMotion;
} // namespace Quarn::View::Chara

namespace AppBattle::Units {

class UnitInstanceCreator final : public IUnitInstanceCreator,
                                  public std::enable_shared_from_this<UnitInstanceCreator> {
public:
    static constexpr const char* TemplatePathFormat = "Templates/CharaMotion/chara_{0}";

    UnitInstanceCreator(int iImageUnitId, bool iIsEnemy);
    ~UnitInstanceCreator() override;

    void Load(Engine::Handle<Engine::GameObject>& iSceneObject, MotionPtr& iMotionChangeable) override;
    void AsyncLoad(OnComplete iOnComplete) override;
    void InitializeMotion() override;

    // An instance of the model template at `path` through the template manager,
    // mirrored when `isReverse`, with `motion` made over its skeletal graphic;
    // null (motion untouched) when there is no such template.
    static Engine::Handle<Engine::GameObject>
    InstantiateModel(const std::string& path, bool isReverse,
                     std::shared_ptr<Quarn::View::Chara::SkeletonChangeMotion>& motion);

    // Fetches the model's bundle when it is not on the device, frame by frame,
    // then loads.
    static Engine::Routine RoutineLoad(std::shared_ptr<IUnitInstanceCreator> creator, int imageUnitId,
                                       OnComplete onComplete);

private:
    int _imageUnitId;
    bool _isEnemy;
    std::shared_ptr<Quarn::View::Chara::SkeletonChangeMotion> _skeletonChangeMotion;
};

class UnitInstanceCreatorWithEffect final : public IUnitInstanceCreator,
                                            public std::enable_shared_from_this<UnitInstanceCreatorWithEffect> {
public:
    using OnCompleteWithId = std::function<void(Engine::Handle<Engine::GameObject>, MotionPtr, int imageUnitId)>;

    UnitInstanceCreatorWithEffect(int iImageUnitId, int iRareId, bool iIsEnemy);

    void Load(Engine::Handle<Engine::GameObject>& iSceneObject, MotionPtr& iMotionChangeable) override;
    void AsyncLoad(OnComplete iOnComplete) override;
    // The same, the callback also hearing the image id asked for.
    void AsyncLoad(OnCompleteWithId iOnComplete);
    void InitializeMotion() override;

private:
    int _imageUnitId;
    int _rareId;
    bool _isEnemy;
    // The plain creator of the last Load, kept for InitializeMotion.
    std::optional<UnitInstanceCreator> _unitMotionLoader;
};

} // namespace AppBattle::Units
