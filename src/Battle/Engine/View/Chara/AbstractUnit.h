#pragma once
// The view of a unit on the lane (and, through Bastion, of the flag-bearer):
// its physical work once per game-time frame of the battle-start updater. It
// walks or dashes the unit forward by its move speed times its buffs, flies it
// along a knock-back arc and lands it exactly at its standing height, keeps it
// inside the registry's distance limits after every frame, and reports hits
// and landings on its streams; the rules stay with the unit's rules state.
//
// Lane coordinates are anchored positions: x grows to the right; allies walk
// right and are knocked left, enemies the other way.
//
// As attacker the view answers through a shared record (Attacker()) that the
// damage calculators keep: a projectile in flight or a damage result may
// outlive the unit's object, and the record answers from the unit's stat sheet
// and rules state, never from the destroyed view. Main thread only.

#include "src/Battle/Engine/Damage/IAttackReceiveable.h"
#include "src/Battle/Engine/Damage/IAttackable.h"
#include "src/Battle/Engine/Damage/IKnockBackAttackReceiveable.h"
#include "src/Battle/Engine/Damage/IKnockBackAttackable.h"
#include "src/Battle/Engine/Damage/KnockBackPower.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"
#include "src/Battle/Engine/Units/LimitDistance.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/Units/UnitState.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>

namespace Engine {
class BoxCollider2D;
} // namespace Engine
namespace AppBattle {
class IBattleUnitData;
} // namespace AppBattle

namespace Quarn::View::Chara {

class KeptLimits;
class StepGroup;

// What a view answers as the attacking side of a hit.
class UnitAttacker final : public Domain::Usecase::IAttackable, public Domain::Usecase::IKnockBackAttackable {
public:
    enum class Kind { Short, Long, Bastion };

    explicit UnitAttacker(Kind kind) : m_Kind(kind) {}

    void SetData(std::shared_ptr<AppBattle::IBattleUnitData> data,
                 std::shared_ptr<AppBattle::IndividualUnitData> individual);

    // The Bastion never attacks: asking its kind throws NotImplementedException.
    Domain::Usecase::AttackType AttackType() const override;
    float Attack() const override;
    PartRate AttackUpToMeleeRate() const override;
    PartRate AttackUpToRangedRate() const override;
    // The stat sheet's critical rate times the skill status's: the product
    // is worked out again only when either's parts moved.
    PartRate CriticalProbability() const override;
    // Asking for the stream first hands a pre-attack taker over to it (below).
    Rx::Observable<Rx::Unit> OnPreAttack() const override {
        if (m_PreAttackTaker.individual) HandPreAttackTakerToStream();
        return preAttackSubject;
    }
    PartRate HorizontalRate() const override;
    std::int32_t KnockBackAttack() const override;

    // The taker first, then the stream.
    void PublishPreAttack();

    // The rules state that hears each pre-attack (PreAttack) before anything
    // else, in place of a first subscription of its own to the stream: the
    // unit's creation sets it on a new view's record and ends it with the
    // unit's object (EndPreAttackTaker). Refused (false) once a taker was set
    // or while the stream has observers. The first ask for the stream makes
    // the taker that first subscription, so that the stream's observers hear
    // each pre-attack behind it as they would have. A taker that throws has
    // its error reported and hears no more, as a subscription of its own
    // would be dropped.
    bool SetPreAttackTaker(std::shared_ptr<AppBattle::IndividualUnitData> taker);
    void EndPreAttackTaker();

private:
    void HandPreAttackTakerToStream() const;

    Kind m_Kind;
    std::shared_ptr<AppBattle::IBattleUnitData> m_Data;
    std::shared_ptr<AppBattle::IndividualUnitData> m_Individual;
    Rx::Subject<Rx::Unit> preAttackSubject;
    // Who hears the pre-attacks first: the rules state while it hears them
    // itself, then its subscription to the stream.
    struct PreAttackTaker {
        std::shared_ptr<AppBattle::IndividualUnitData> individual;
        Rx::Disposable subscription;
        bool set = false;
        bool dropped = false;
    };
    mutable PreAttackTaker m_PreAttackTaker;
    // The last critical chance and the two rates' parts it is the product
    // of: a product of rates reads their parts alone, so it stands while both
    // stay. Rolled at every hit, while the rates move only with the skills.
    struct CriticalMemo {
        std::int32_t sheetParts = 0;
        std::int32_t skillParts = 0;
        PartRate chance = PartRate::Zero();
        bool known = false;
    };
    mutable CriticalMemo m_Critical;
};

class AbstractUnit : public Engine::Component,
                     public Domain::Usecase::IAttackReceiveable,
                     public Domain::Usecase::IKnockBackAttackReceiveable {
public:
    ~AbstractUnit() override;

    // The attacking side of this view's hits, shared with the calculators.
    const std::shared_ptr<UnitAttacker>& Attacker() const { return m_Attacker; }
    Domain::Usecase::AttackType AttackType() const { return m_Attacker->AttackType(); }
    float Attack() const { return m_Attacker->Attack(); }
    PartRate AttackUpToMeleeRate() const { return m_Attacker->AttackUpToMeleeRate(); }
    PartRate AttackUpToRangedRate() const { return m_Attacker->AttackUpToRangedRate(); }
    PartRate CriticalProbability() const { return m_Attacker->CriticalProbability(); }
    PartRate HorizontalRate() const { return m_Attacker->HorizontalRate(); }
    std::int32_t KnockBackAttack() const { return m_Attacker->KnockBackAttack(); }

    // Keeps the stat sheet and rules state and reads the movement values.
    virtual void Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                            std::shared_ptr<AppBattle::IndividualUnitData> individual);

    // The collider becomes a trigger of that size rising from the unit's feet.
    void UpdateBoxColliderSize(Engine::Vector2 size);
    void ChangeUnitState(UnitState state) { _unitState = state; }
    UnitState ViewState() const { return _unitState; }
    void ChangeStateToKnockBack(const Domain::Usecase::KnockBackPower& power);

    Domain::Usecase::PreDamageResult
    ReceivePreDamage(std::shared_ptr<Domain::Usecase::IPreDamageAttacker> attacker) override;
    void ReceiveDamage(const AppBattle::Units::DamageCalculator& calculator) override;
    void ReceiveKnockBackDamage(const AppBattle::Units::KnockBackDamageCalculator& calculator) override;

    // The x range the registry allows this unit: its side's, or the Bastion's
    // for the Bastion.
    Domain::Usecase::LimitDistance GetLimitDistance() const;

    Rx::Observable<Rx::Unit> OnPreAttack() const { return m_Attacker->OnPreAttack(); }
    // Asking for either stream first hands a hit taker over to both (below).
    Rx::Observable<AppBattle::Units::DamageCalculator> OnReceiveDamage() const {
        if (m_HitTaker.individual) HandHitTakerToStreams();
        return receiveDamageSubject;
    }
    Rx::Observable<AppBattle::Units::KnockBackDamageCalculator> OnReceiveKnockBackDamage() const {
        if (m_HitTaker.individual) HandHitTakerToStreams();
        return receiveKnockBackDamageSubject;
    }

    // The rules state that takes this view's hits and pushes (Damage,
    // KnockBackDamage) before anything else hears them, in place of first
    // subscriptions of its own to the two streams: the unit's creation sets it
    // on a new view and ends it with the unit's object (EndHitTaker). Refused
    // (false) once a taker was set or while either stream has observers. The
    // first ask for either stream makes the taker those first subscriptions,
    // so that the streams' observers hear each hit behind it as they would
    // have. A taker that throws has its error reported and takes no more hits
    // (or pushes), as a subscription of its own would be dropped.
    bool SetHitTaker(std::shared_ptr<AppBattle::IndividualUnitData> taker);
    void EndHitTaker();
    Rx::Observable<Rx::Unit> OnKnockBackLanded() const { return knockBackLandedSubject; }
    Rx::Observable<Rx::Unit> OnKnockBackReturned() const { return knockBackReturnedSubject; }

    // The object's rectangle: looked up once and kept by the transform's
    // identity, which a replacing transform takes over; looked up again while
    // null (the transform is not a rectangle yet).
    Engine::Handle<Engine::RectTransform> SelfRectTransform() const {
        Rect();
        return _selfRectTransform;
    }
    // The rectangle itself (null without one), for a hot path that reads and
    // writes it several times; RectRef throws NullReferenceException without one.
    // Once found it is kept as a pointer: a transform that is a rectangle is
    // never replaced nor destroyed on its own, and goes with its object only
    // after the object's components have ended.
    Engine::RectTransform* Rect() const {
        if (m_Rect) return m_Rect;
        return FindRect();
    }
    Engine::RectTransform& RectRef() const {
        if (m_Rect) return *m_Rect;
        return FindRectRef();
    }
    Engine::Handle<Engine::BoxCollider2D> BoxCollider() const;

    bool IsEnemy() const { return _isEnemy; }
    float MoveSpeed() const { return _moveSpeed; }
    float BaseAnchoredPositionY() const { return _baseAnchoredPositionY; }

protected:
    explicit AbstractUnit(UnitAttacker::Kind kind);

    // A count sum the walk's counts never reach, kept by a walk that has seen
    // none, and another, for a pass's sum still to be read.
    static constexpr std::uint64_t kWalkInputsNeverSeen = UINT64_MAX;
    static constexpr std::uint64_t kWalkInputsUnread = UINT64_MAX - 1;
    // What a frame step reads of the lane and the rates over a stretch in
    // which only walks move the units and nothing builds a rate: the front
    // ally (through the step's reader) and WalkInputs(). Forget() before each
    // call that may change either (a state's own step, a change of state, a
    // timer's end, another view's step). The reader is the step's own, not a
    // part of this, so that the sum can stay in a register through the step.
    struct StepReads {
        AppBattle::Units::UnitManager::FrontAllyOrBastionReader& front;
        std::uint64_t walkInputs = kWalkInputsUnread;
        void Forget() noexcept {
            front.Forget();
            walkInputs = kWalkInputsUnread;
        }
    };

    void Awake() final { OnAwake(); }
    void Start() final { OnStart(); }

    virtual void OnAwake();
    virtual void OnStart();
    virtual void OnTimeUpdate(float dt);

    // The rectangle as kept, for a frame step that knows it is (the views
    // the step takes inline): null before Rect() has found it.
    Engine::RectTransform* KeptRect() const { return m_Rect; }
    // Initialize's two parts: the sheet and rules state taken, then the frame
    // step passes the view is in told, so that they take its side and kind of
    // step anew (a view with more of its own to set sets it in between).
    void TakeSheet(std::shared_ptr<AppBattle::IBattleUnitData> data,
                   std::shared_ptr<AppBattle::IndividualUnitData> individual);
    void TellStepsInitialized();

    // Moves by `move`, landing exactly at the standing height when the move
    // would end at or below it.
    void KnockBack(Engine::Vector2 move);
    // Clamps the x of the unit on `rect` into `limit` (what GetLimitDistance()
    // gives, as `limits` keeps it): above Max to Max, else below Min to Min; a
    // clamp tells `limits` that a unit moved. Inline in the view's source,
    // whose late step pass is its one caller.
    [[gnu::always_inline]] static inline void KeepWithin(Engine::RectTransform& rect,
                                                         Domain::Usecase::LimitDistance limit, KeptLimits& limits);

    Rx::Subject<AppBattle::Units::DamageCalculator> receiveDamageSubject;
    Rx::Subject<AppBattle::Units::KnockBackDamageCalculator> receiveKnockBackDamageSubject;
    Rx::Subject<Rx::Unit> knockBackLandedSubject;
    Rx::Subject<Rx::Unit> knockBackReturnedSubject;

private:
    // What every frame's walk reads sits together from here (how the frame
    // step takes the view is kept with the step's own list of it).
    alignas(16) mutable Engine::RectTransform* m_Rect = nullptr;
    bool m_IsBastion = false;

protected:
    bool _isEnemy = false;
    UnitState _unitState = UnitState::STATE_WAIT;
    float _moveSpeed = 0.0f;

private:
    // The way the unit walks along x: 1 for an ally, -1 for an enemy. A
    // step times -1 is exactly the step negated.
    float m_WalkSign = 1.0f;
    // The walk's last sum of rates times its sign, the skill status's part it
    // came from, the count of bonus changes it saw (the bonus is read again
    // only when that count moves) and its sum with the count of move speed
    // rates built (WalkInputs(); the part is read again only when that sum
    // moves). No sum is
    // kept while the count of bonus changes is one the count never reaches
    // and the counts' sum one they never reach; a sheet given anew (which may
    // set the sign) drops the sum kept. The sum times the move speed is kept
    // with it, for the views the frame step takes inline, whose move speed
    // only their sheet sets.
    struct WalkRateMemo {
        std::uint64_t inputs = kWalkInputsNeverSeen;
        std::uint64_t bonusChanges = UINT64_MAX;
        std::int32_t skillParts = 0;
        float signedSum = 1.0f;
        float signedSpeed = 0.0f;
        bool hadSkill = false;
    };
    WalkRateMemo m_WalkRate;

protected:
    std::shared_ptr<AppBattle::IndividualUnitData> _individual;
    std::shared_ptr<AppBattle::IBattleUnitData> _battleUnitData;
    std::int32_t _knockBackDistance = 0;
    std::int32_t _knockBackHeight = 0;
    float _baseAnchoredPositionY = 0.0f;
    float _knockBackVerticalPower = 0.0f;
    PartRate _knockBackHorizontalRate = PartRate::One();

private:
    friend class StepGroup;

    // Which of the registry's limits holds the unit: 0 an ally's, 1 an
    // enemy's, 2 the Bastion's.
    std::uint8_t LimitKind() const { return m_IsBastion ? 2 : _isEnemy ? 1 : 0; }
    // Rect() and RectRef() while no rectangle is kept: out of line, so that
    // the hot paths that read the kept one stay short.
    [[gnu::noinline]] Engine::RectTransform* FindRect() const;
    [[gnu::noinline]] Engine::RectTransform& FindRectRef() const;
    float HorizontalPower() const;
    // What AbstractUnit::OnTimeUpdate does, inline for the frame step: a
    // walking or dashing unit walks, any other state takes its own step, after
    // `reads` forgets what it read (the step's listeners may change the lane
    // and the rates). A walk only reads the rates and moves the view.
    // `rectKept`: a view the frame step takes inline, whose rectangle is known
    // to be kept (m_Rect), so that the walk takes it without a test, and whose
    // move speed only its sheet sets, so that the walk takes the kept product
    // of its rate and speed.
    template <bool rectKept>
    [[gnu::always_inline]] inline void OwnStep(float dt, StepReads& reads);
    template <bool rectKept>
    [[gnu::always_inline]] inline void Walk(float dt, std::uint64_t& walkInputs);
    [[gnu::noinline]] void StepOtherState(float dt);
    // The counts a walk's sum of rates stands on, the bonus changes' and the
    // move speed rates built, summed: both only grow, so a sum equal to one
    // seen says that neither has moved since.
    static inline std::uint64_t WalkInputs() noexcept;
    // The walk's factor along x: the skill status's move speed rate plus the
    // alignment bonus's, as BuffCalculator sums them, times the walk's sign.
    // `walkInputs` is WalkInputs() as read since the last call that may have
    // moved the counts, or kWalkInputsUnread, and is read here when needed.
    // `timesSpeed`: the factor times the move speed, as kept with it.
    template <bool timesSpeed>
    [[gnu::always_inline]] inline float WalkRate(std::uint64_t& walkInputs);
    // Works the sum out again and keeps it with its inputs: the walk's rare path.
    [[gnu::noinline]] void RecountWalkRate();

    std::shared_ptr<UnitAttacker> m_Attacker;
    // The frame step passes the view is in, from its start until it ends.
    StepGroup* m_StepGroup = nullptr;
    // Takes the view out of those passes when it is destroyed, holding them
    // until then: kept here, not among the component's disposables, so that
    // a unit's start adds nothing to its object's lists.
    Rx::Disposable m_LeaveSteps;
    // The receiving side of this unit's contacts (ReceivePreDamage).
    AppBattle::KeptPreDamageReceiver m_PreDamageSide;
    // Who takes the hits: the rules state while it takes them itself, then
    // its subscriptions to the streams.
    struct HitTaker {
        std::shared_ptr<AppBattle::IndividualUnitData> individual;
        Rx::Disposable damages;
        Rx::Disposable pushes;
        bool set = false;
        bool damagesDropped = false;
        bool pushesDropped = false;
    };
    mutable HitTaker m_HitTaker;
    void HandHitTakerToStreams() const;
    // A hit or push: the taker first, then the stream.
    template <class Calculator>
    void DeliverHit(void (AppBattle::IndividualUnitData::*take)(const Calculator&), bool HitTaker::*dropped,
                    const Rx::Subject<Calculator>& stream, const Calculator& calculator);
    mutable Engine::Handle<Engine::RectTransform> _selfRectTransform;
    mutable Engine::Handle<Engine::BoxCollider2D> _boxCollider;
};

} // namespace Quarn::View::Chara
