/*
 * Ties a unit's stat sheet and rules state to what the player sees and hears of it on the lane.
 * SetData has to come first: without a sheet, state changes and damage results are ignored, and
 * without a rules state the unit counts as dead. From then on damage results flow from the rules
 * state into PlayOnDamageVoice, while ChangeUnitState handles attack and death. Both send their
 * voices through PlayVoices, which picks between the replaceable output and the sound manager.
 */
#include "src/Battle/Engine/Units/UnitBase.h"

#include "src/App/Sound/SoundManager.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitBaseSort.h"
#include "src/Battle/Engine/Units/UnitDeadAnimation.h"
#if QUARN_DEVELOPMENT_BUILD
#include "src/Debug/BattleCollision/BattleCollision.h"
#endif

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <utility>

namespace AppBattle::Units {

namespace {

using Quarn::Domain::Chara::AttackType;
using Sound::BattleVoice;

// The function-local static is built on first call, so an output can be set at any point of
// start-up.
UnitBase::VoiceOutput& Output() {
    static UnitBase::VoiceOutput output;
    return output;
}

} // namespace

void UnitBase::SetVoiceOutput(VoiceOutput output) { Output() = std::move(output); }

UnitBase::~UnitBase() {
    ++s_dataChanges;
    UnitEdges::Forget(Engine::Handle<UnitBase>(this));
}

void UnitBase::PlayVoices(int unitId, std::initializer_list<BattleVoice> voices) {
    Sound::SoundVoice* player = nullptr;
    bool lookedUp = false;
    const VoiceOutput& output = Output();
    for (const BattleVoice voice : voices) {
        // An output set for tests is asked for again at each voice.
        if (output) {
            output(unitId, voice);
            continue;
        }
        // The flag is separate from the pointer so that a look-up that found no player is not
        // repeated for the remaining voices.
        if (!lookedUp) {
            lookedUp = true;
            const auto manager = Sound::SoundManager::Instance();
            player = manager ? manager->SoundVoice() : nullptr;
        }
        if (player) player->PlayBattleVoice(unitId, voice);
    }
}

void UnitBase::Init() {
    m_IsActive = true;
    // The nearest canvas among the parents (the object's own does not count).
    const auto parent = transform()->parent();
    m_RootCanvas = parent ? parent->GetComponentInParent<Engine::Canvas>() : Engine::Handle<Engine::Canvas>();
}

void UnitBase::SetData(std::shared_ptr<IBattleUnitData> data, std::shared_ptr<IndividualUnitData> individual) {
    m_unitData = std::move(data);
    m_Individual = std::move(individual);
    // Without a sheet the unit counts as a ranged enemy with voice id 0.
    m_IsAlly = m_unitData && m_unitData->IsAlly();
    m_IsMelee = m_unitData && m_unitData->AttackRangeType() == AttackType::Short;
    m_VoiceUnitId = m_unitData ? m_unitData->UnitId() : 0;
    // Both steps tell readers outside the unit that values taken from the old sheet or rectangle
    // no longer stand.
    ++s_dataChanges;
    UnitEdges::Forget(Engine::Handle<UnitBase>(this));
    if (!m_Individual) return;
    // Heard first on the rules state's damage stream, as its first
    // subscription would be, until this component's disposables end.
    const auto voices = [this](const Quarn::Domain::Usecase::DamageResult& result) { PlayOnDamageVoice(result); };
    if (m_Individual->AddDamageLead(voices)) {
        // The disposable holds its own share of the rules state, so it ends the leads on the state
        // they were added to, even if m_Individual has been replaced since.
        AddDisposable(Rx::Disposable([individual = m_Individual] { individual->EndDamageLeads(); }));
    } else {
        m_Individual->OnDamage().Subscribe(voices).AddTo(*this);
    }
}

void UnitBase::ChangeUnitState(UnitState state) {
    if (!m_unitData) return;
    if (state == UnitState::STATE_ATTACK) {
        if (m_unitData->AttackRangeType() == AttackType::Long) PlayVoice(m_unitData->UnitId(), BattleVoice::Attack);
        return;
    }
    if (state != UnitState::STATE_DEAD || m_Dead) return;
    // Set before the signal goes out, so a listener that reports the death again is turned away by
    // the check above.
    m_Dead = true;
    // The registry removes the unit first; the object is marked for destruction
    // and deleted at the end of the frame, so everything below still has it.
    deadSubject.OnNext();
    auto animation = GetComponent<UnitDeadAnimation>();
    if (!animation) animation = gameObject()->AddComponent<UnitDeadAnimation>();
    animation->Play(gameObject());
    PlayVoices(m_unitData->UnitId(), {BattleVoice::Despawn, BattleVoice::DespawnWarcry});
    m_IsActive = false;
}

bool UnitBase::IsDead() const { return !m_Individual || m_Individual->UnitState() == UnitState::STATE_DEAD; }

float UnitBase::W() const { return RectRef().rect().width; }
float UnitBase::P() const { return RectRef().pivot().x; }

// With X = 100, W = 80 and P = 0.5 the left edge is 60, the right 140 and the centre 100.
float UnitBase::GetLeftPoint() const { return AnchoredX() - P() * W(); }
float UnitBase::GetRightPoint() const { return AnchoredX() + (1.0f - P()) * W(); }
float UnitBase::GetCenterPoint() const { return AnchoredX() + (0.5f - P()) * W(); }

void UnitBase::AddShowCollision() {
#if QUARN_DEVELOPMENT_BUILD
    // One overlay per unit: a repeated call changes nothing.
    if (GetComponent<BattleCollision>()) return;
    gameObject()->AddComponent<BattleCollision>()->SetData(*this);
#endif
}

void UnitBase::DeleteShowCollision() {
#if QUARN_DEVELOPMENT_BUILD
    if (const auto overlay = GetComponent<BattleCollision>()) Engine::Object::Destroy(overlay);
#endif
}

void UnitBase::PlayOnDamageVoice(const Quarn::Domain::Usecase::DamageResult&) {
    if (!m_unitData || !m_Individual) return;
    const int unitId = m_VoiceUnitId;
    if (m_IsAlly) {
        const std::int32_t maxHp = m_unitData->MaxHp();
        const std::int32_t hp = m_Individual->Hp();
        // Integer halves and quarters: with 101 max HP the band is 25 to 50. At exactly 25 this
        // branch wins the first time, and a later hit at 25 or below plays Pinch. A drop from 60
        // straight to 20 skips this voice and plays Pinch at once.
        if (hp <= maxHp / 2 && hp >= maxHp / 4 && !isPlaydSmallPinch) {
            isPlaydSmallPinch = true;
            PlayVoice(unitId, BattleVoice::SamallPinch);
            return;
        }
        if (hp <= maxHp / 4 && !isPlayedPinch) {
            isPlayedPinch = true;
            PlayVoice(unitId, BattleVoice::Pinch);
            return;
        }
    }
    // Reached by enemies on every hit, and by allies when neither pinch voice is due. A ranged
    // unit's attack voice comes from ChangeUnitState instead.
    if (m_IsMelee) {
        PlayVoices(unitId, {BattleVoice::Attack, BattleVoice::Damage});
    } else {
        PlayVoice(unitId, BattleVoice::Damage);
    }
}

} // namespace AppBattle::Units
