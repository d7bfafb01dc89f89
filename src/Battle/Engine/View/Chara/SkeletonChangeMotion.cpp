#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"

#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <utility>

namespace Quarn::View::Chara {

namespace {

// The motion a model lacking an animation plays instead.
const SkeletonMotion& DefaultRunMotion() {
    static const SkeletonMotion run("Run", true);
    return run;
}

} // namespace

SkeletonChangeMotion::SkeletonChangeMotion(Engine::Handle<Engine::SkeletonGraphic> osteograph, bool isReverse)
    : m_Osteograph(std::move(osteograph)) {
    if (!m_Osteograph) {
        return;
    }
    const auto& asset = m_Osteograph->skeletonDataAsset();
    if (!asset || !asset->data()) {
        // Initialize reports the broken model; every motion is then nothing.
        return;
    }
    const auto& data = *asset->data();
    // The default motions are the same for every model: read once.
    static const auto defaults = SkeletonMotion::GetSkeletonMotions();
    for (const auto& [state, motion] : defaults) {
        _motionDataDict[static_cast<std::size_t>(state)] =
            data.FindAnimation(motion.MotionName) ? motion : DefaultRunMotion();
    }
    const std::string_view skinName = isReverse ? ReverseSkinName : NormalSkinName;
    if (data.FindSkin(skinName)) {
        m_Osteograph->SetSkin(skinName);
        m_Osteograph->SetSlotsToSetupPose();
        m_Osteograph->Update(0.0f);
    }
}

SkeletonChangeMotion::~SkeletonChangeMotion() = default;

void SkeletonChangeMotion::Initialize() {
    if (!m_Osteograph || !m_Osteograph->skeletonDataAsset()) {
        Engine::Log::Error("SkeletonChangeMotion: the unit model's object template or its skeletal data is wrong");
        return;
    }
    initializeSizeSubject.OnNext(m_Osteograph->rectTransform()->rect().size());
}

void SkeletonChangeMotion::SetFireTransform() {
    if (!m_Osteograph) {
        return;
    }
    _fireTransform = ExtensionMethodUtil::FindTransform(*m_Osteograph->transform(), FireTransformName);
    if (!_fireTransform) {
        Engine::Log::Error("Skeletonのモデルに飛び道具発射位置ボーン設定がされていません");
        _fireTransform = m_Osteograph->transform();
    }
}

void SkeletonChangeMotion::ChangeMotion(UnitState state) { ChangeMotion(ToAnimationState(state)); }

void SkeletonChangeMotion::ChangeTimeScale(float scale) {
    if (m_Osteograph) {
        m_Osteograph->SetTimeScale(scale);
    }
}

const SkeletonMotion* SkeletonChangeMotion::FindMotion(SkeletonAnimationState state) const {
    const auto index = static_cast<std::size_t>(state);
    if (index >= _motionDataDict.size() || !_motionDataDict[index]) {
        return nullptr;
    }
    return &*_motionDataDict[index];
}

void SkeletonChangeMotion::ChangeMotion(SkeletonAnimationState state) {
    m_SkeletonAnimationState = state;
    const SkeletonMotion* motion = FindMotion(state);
    if (!m_Osteograph || !motion || !m_Osteograph->animationState()) {
        return;
    }
    // Each state has its own entry, so only asking for the same state again
    // leaves the animation running.
    if (motion == playingMotion) {
        return;
    }
    playingMotion = motion;
    Engine::AnimationState& animationState = *m_Osteograph->animationState();
    if (_trackIndex != DEFAULT_TRACK_INDEX) {
        animationState.ClearTrack(_trackIndex);
    }
    m_AttackCompletion.Dispose();
    const auto entry = animationState.SetAnimation(0, motion->MotionName, motion->IsLoop);
    if (!entry || state != SkeletonAnimationState::ANIME_ATTACK) {
        return;
    }
    // One play lasts the cool time at game speed 1; the graphic's time scale
    // (the game speed) multiplies that. Without a cool time or a length to
    // stretch, the animation keeps its own speed rather than an endless one.
    if (_attackCoolTime > 0.0f && entry->AnimationEnd() > 0.0f) {
        entry->SetTimeScale(entry->AnimationEnd() / _attackCoolTime);
    }
    m_AttackCompletion = entry->Complete().Subscribe([this] { shotSubject.OnNext(_fireTransform); });
}

SkeletonAnimationState SkeletonChangeMotion::ToAnimationState(UnitState state) {
    switch (state) {
    case UnitState::STATE_WAIT:
        return SkeletonAnimationState::ANIME_WAIT;
    case UnitState::STATE_WALK:
    case UnitState::STATE_KNOCK_BACK_STIFFEN:
        return SkeletonAnimationState::ANIME_RUN;
    case UnitState::STATE_ATTACK_BEFORE:
        return SkeletonAnimationState::ANIME_ATTACK_BEFORE;
    case UnitState::STATE_ATTACK:
        return SkeletonAnimationState::ANIME_ATTACK;
    case UnitState::STATE_KNOCK_BACK:
        return SkeletonAnimationState::ANIME_DAMAGE;
    case UnitState::STATE_DEAD:
        return SkeletonAnimationState::ANIME_DEAD;
    case UnitState::STATE_DASH:
        return SkeletonAnimationState::ANIME_DASH;
    }
    // A value outside the enumeration plays nothing new.
    return SkeletonAnimationState::ANIME_DEAD;
}

} // namespace Quarn::View::Chara
