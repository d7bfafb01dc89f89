#pragma once
// The unit component that every unit on the lane carries beside its view: its
// stat sheet and rules state, its edges on the lane, its death signal to the
// registry and its voices on damage, attack and death.
//
// Edges, with X the anchored x of its rectangle, W the width and P the pivot's
// x: an ally's front is X + W and its rear X, an enemy's front X and its rear
// X + W; left X - P W, right X + (1 - P) W, centre X + (0.5 - P) W for both.
// Main thread only.

#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Units/UnitState.h"
#include "src/Data/MasterModel/Unit/BattleVoice.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace Engine {
class Canvas;
} // namespace Engine

namespace AppBattle {
class IBattleUnitData;
class IndividualUnitData;
} // namespace AppBattle

namespace AppBattle::Units {

class UnitBase final : public Engine::Component {
public:
    // Where the units' battle voices go: the sound manager's voice player unless
    // replaced (tests listen here). An empty output restores the sound manager.
    using VoiceOutput = std::function<void(int unitId, Sound::BattleVoice voice)>;
    static void SetVoiceOutput(VoiceOutput output);
    static void PlayVoice(int unitId, Sound::BattleVoice voice) { PlayVoices(unitId, {voice}); }
    // The voices one after another, through one look-up of the voice player:
    // playing a voice neither ends the sound manager nor sets an output.
    static void PlayVoices(int unitId, std::initializer_list<Sound::BattleVoice> voices);

    // The registry's kept edges of the unit (UnitEdges) are read again.
    ~UnitBase() override;

    // Moves whenever a unit's sheet and rules state are set (SetData) or a
    // unit ends, so what was read of listed units through them stands while it
    // and the list stay as they were. Main thread only.
    static std::uint64_t DataChanges() noexcept { return s_dataChanges; }

    // Fires once, when the unit dies.
    Rx::Observable<Rx::Unit> OnDead() const { return deadSubject; }
    // Looked up once and kept by the transform's identity, which a replacing
    // transform takes over; looked up again while null.
    Engine::Handle<Engine::RectTransform> SelfRectTransform() const {
        Rect();
        return selfRectTransform;
    }
    Engine::Handle<Engine::RectTransform> ImageRectTransform() const { return SelfRectTransform(); }
    // The rules state is dead (true without one).
    bool IsDead() const;
    bool IsDamaged() const { return m_IsDamaged; }
    void SetIsDamaged(bool value) { m_IsDamaged = value; }
    bool IsActive() const { return m_IsActive; }
    const std::shared_ptr<IBattleUnitData>& unitData() const { return m_unitData; }
    const std::shared_ptr<IndividualUnitData>& Individual() const { return m_Individual; }
    Engine::Handle<Engine::Canvas> RootCanvas() const { return m_RootCanvas; }

    // At placement: active, and the nearest canvas above.
    void Init();
    // Keeps both (the registry's kept edges of the unit are read again) and plays the damage voices on the rules
    // state's damage results while the component lives.
    void SetData(std::shared_ptr<IBattleUnitData> data, std::shared_ptr<IndividualUnitData> individual);
    // The unit's reaction to its rules state's change: a ranged unit's attack
    // voice, or on death the death signal, the removal of its object and the
    // death voices.
    void ChangeUnitState(UnitState state);

    // The rectangle's anchored x; throws NullReferenceException without one.
    float AnchoredX() const { return RectRef().anchoredPosition().x; }
    // The side is the stat sheet's when SetData was given it.
    bool IsAllySide() const { return m_IsAlly; }
    float GetFrontPoint() const { return FrontPointOf(RectRef(), m_IsAlly); }
    // The front point of a unit of that side on that rectangle: its right
    // edge for an ally, its left for an enemy.
    static float FrontPointOf(const Engine::RectTransform& rect, bool isAlly) {
        return isAlly ? rect.anchoredPosition().x + rect.rect().width : rect.anchoredPosition().x;
    }
    float GetRearPoint() const {
        const Engine::RectTransform& rect = RectRef();
        return m_IsAlly ? rect.anchoredPosition().x : rect.anchoredPosition().x + rect.rect().width;
    }
    float GetLeftPoint() const;
    float GetRightPoint() const;
    float GetCenterPoint() const;

    // The developer's rectangle overlay (development builds; nothing otherwise).
    void AddShowCollision();
    void DeleteShowCollision();

    // Half HP (and at least a quarter) plays SamallPinch once, a quarter or less
    // Pinch once, allies only; any other hit plays a melee unit's attack voice
    // and everyone's damage voice.
    void PlayOnDamageVoice(const Quarn::Domain::Usecase::DamageResult& damageResult);

private:
    // Once found the rectangle is kept as a pointer: a transform that is a
    // rectangle is never replaced nor destroyed on its own, and goes with its
    // object only after the object's components have ended.
    Engine::RectTransform* Rect() const {
        if (m_Rect) return m_Rect;
        selfRectTransform = Engine::HandleCast<Engine::RectTransform>(transform());
        m_Rect = selfRectTransform.Get();
        return m_Rect;
    }

public:
    // The rectangle itself; throws NullReferenceException without one.
    const Engine::RectTransform& RectRef() const {
        if (const Engine::RectTransform* rect = Rect()) return *rect;
        return *selfRectTransform;
    }
    // The rectangle, or null while the transform is not one.
    const Engine::RectTransform* FoundRect() const { return Rect(); }

private:
    float W() const;
    float P() const;

    static inline std::uint64_t s_dataChanges = 0;

    Rx::Subject<Rx::Unit> deadSubject;
    // What the edges read sits together: the rectangle and the side share one
    // sixteen-byte block of the unit, so one line.
    alignas(16) mutable Engine::RectTransform* m_Rect = nullptr;
    bool m_IsAlly = false; // the sheet's side, read by SetData
    bool m_IsDamaged = false;
    bool m_IsActive = false;
    std::shared_ptr<IBattleUnitData> m_unitData;
    std::shared_ptr<IndividualUnitData> m_Individual;
    mutable Engine::Handle<Engine::RectTransform> selfRectTransform;
    Engine::Handle<Engine::Canvas> m_RootCanvas;
    bool isPlaydSmallPinch = false;
    bool isPlayedPinch = false;
    bool m_Dead = false;
    // The sheet's unit id and whether it fights in melee, read by SetData
    // for the damage voices, as its side is.
    bool m_IsMelee = false;
    int m_VoiceUnitId = 0;
};

} // namespace AppBattle::Units
