#pragma once
// The motion driver of a unit's skeletal picture, in battle and on the unit
// screens. It maps each unit state to an animation of the model (a motion the
// model lacks plays its "Run"), puts on the skin facing the unit's side
// ("reverse" for a mirrored enemy, "normal" otherwise, when the model has it),
// stretches one play of the attack animation to the attack cool time and
// publishes the fire point when that play completes, reports the picture's size
// once initialised, and follows the battle's game speed through the graphic's
// time scale.
//
// A plain object owned by the unit's creation; it holds the graphic by handle,
// so a destroyed model turns every call into nothing. Main thread only.

#include "src/Battle/Engine/View/Chara/IMotionChangeable.h"
#include "src/Battle/Engine/View/Chara/SkeletonAnimationState.h"
#include "src/Battle/Engine/View/Chara/SkeletonMotion.h"

#include "engine/core/Handle.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <array>
#include <optional>
#include <string_view>

namespace Engine {
class SkeletonGraphic;
class Transform;
} // namespace Engine

namespace Quarn::View::Chara {

class SkeletonChangeMotion final : public IMotionChangeable {
public:
    static constexpr int DEFAULT_TRACK_INDEX = -1;
    static constexpr std::string_view NormalSkinName = "normal";
    static constexpr std::string_view ReverseSkinName = "reverse";
    static constexpr std::string_view FireTransformName = "ArrowExit";

    // `isReverse` for the enemies' models. A null graphic gives a driver that
    // does nothing.
    SkeletonChangeMotion(Engine::Handle<Engine::SkeletonGraphic> osteograph, bool isReverse);
    ~SkeletonChangeMotion() override;
    SkeletonChangeMotion(const SkeletonChangeMotion&) = delete;
    SkeletonChangeMotion& operator=(const SkeletonChangeMotion&) = delete;

    // Publishes the graphic's rectangle size on OnInitializedSize; a missing
    // graphic or skeleton data logs an error and publishes nothing.
    void Initialize();

    Rx::Observable<Engine::Vector2> OnInitializedSize() const override { return initializeSizeSubject; }
    Rx::Observable<Engine::Handle<Engine::Transform>> OnShot() const override { return shotSubject; }
    // The fire point becomes the model's "ArrowExit" (searched through its
    // hierarchy); without one, an error is logged and the graphic's own
    // transform is used.
    void SetFireTransform() override;
    void SetAttackCoolTime(float seconds) override { _attackCoolTime = seconds; }
    void ChangeMotion(UnitState state) override;
    void ChangeTimeScale(float scale) override;

    // Plays a motion; asking for the one playing does not restart it.
    void ChangeMotion(SkeletonAnimationState state);

    const Engine::Handle<Engine::SkeletonGraphic>& Osteograph() const { return m_Osteograph; }
    // The motion asked for last (also one the model has no entry for).
    SkeletonAnimationState GetSkeletonAnimationState() const { return m_SkeletonAnimationState; }
    const Engine::Handle<Engine::Transform>& FireTransform() const { return _fireTransform; }
    float AttackCoolTime() const { return _attackCoolTime; }
    // This model's motion for `state`, or null (only dead has none).
    const SkeletonMotion* FindMotion(SkeletonAnimationState state) const;

    // The motion the unit state plays.
    static SkeletonAnimationState ToAnimationState(UnitState state);

private:
    Rx::Subject<Engine::Vector2> initializeSizeSubject;
    Rx::Subject<Engine::Handle<Engine::Transform>> shotSubject;
    Engine::Handle<Engine::SkeletonGraphic> m_Osteograph;
    SkeletonAnimationState m_SkeletonAnimationState = SkeletonAnimationState::ANIME_WAIT;
    Engine::Handle<Engine::Transform> _fireTransform;
    int _trackIndex = DEFAULT_TRACK_INDEX;
    float _attackCoolTime = 0.0f;
    const SkeletonMotion* playingMotion = nullptr;
    // By motion; dead has none.
    std::array<std::optional<SkeletonMotion>, static_cast<std::size_t>(SkeletonAnimationState::ANIME_DEAD) + 1>
        _motionDataDict;
    // The completion handler of the attack entry playing now.
    Rx::Disposable m_AttackCompletion;
};

} // namespace Quarn::View::Chara
