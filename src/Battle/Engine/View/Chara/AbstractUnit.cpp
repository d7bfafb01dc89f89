#include "src/Battle/Engine/View/Chara/AbstractUnit.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Rate/BuffCalculator.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/UnitDeadAnimation.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Battle/Engine/View/Chara/Bastion.h"
#include "src/Battle/Engine/View/Chara/LongRangeUnit.h"
#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include "engine/base/Exceptions.h"
#include "engine/base/RecyclingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/rx/CompositeDisposable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quarn::View::Chara {

namespace {

using AppBattle::Configs::UnitConfig;
using Domain::Usecase::LimitDistance;

LimitDistance Unlimited() {
    return LimitDistance(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
}

// The registry's limit of a unit of that kind (AbstractUnit::LimitKind()).
LimitDistance LimitOfKind(AppBattle::Units::UnitManager::LimitReader& limits, std::uint8_t kind) {
    switch (kind) {
    case 0:
        return limits.Ally();
    case 1:
        return limits.Enemy();
    default:
        return limits.Bastion();
    }
}

} // namespace

// The registry's three limits over one late pass, in which clamps are all that
// moves units: each is read through the registry's limit reader when first
// asked for and kept until a clamp says that a unit moved. Without a registry
// nothing is limited.
class KeptLimits {
public:
    explicit KeptLimits(const AppBattle::Units::UnitManager* registry) {
        if (registry) m_Reader.emplace(*registry);
    }

    // The limit of a unit of that kind (AbstractUnit::LimitKind()).
    LimitDistance For(std::uint8_t kind) {
        if (!m_Known[kind]) {
            m_Limits[kind] = Read(kind);
            m_Known[kind] = true;
        }
        return m_Limits[kind];
    }
    // Whether x lies within the kept limit of that kind, so that a clamp
    // would leave it: false while the limit is still to be read (it holds no
    // x then) and for an x that is not a number.
    bool HoldsWithin(std::uint8_t kind, float x) const {
        const LimitDistance& limit = m_Limits[kind];
        return x <= limit.Max() && x >= limit.Min();
    }
    void Moved() {
        if (m_Reader) m_Reader->Moved();
        m_Known = {};
        m_Limits.fill(Unread());
    }

private:
    LimitDistance Read(std::uint8_t kind) { return m_Reader ? LimitOfKind(*m_Reader, kind) : Unlimited(); }
    // A range no x lies within, kept for a limit still to be read.
    static LimitDistance Unread() {
        return LimitDistance(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    }

    std::optional<AppBattle::Units::UnitManager::LimitReader> m_Reader;
    std::array<LimitDistance, 3> m_Limits{Unread(), Unread(), Unread()};
    std::array<bool, 3> m_Known{};
};

inline void AbstractUnit::KeepWithin(Engine::RectTransform& rect, LimitDistance limit, KeptLimits& limits) {
    auto position = rect.anchoredPosition();
    if (position.x > limit.Max()) {
        position.x = limit.Max();
    } else if (position.x < limit.Min()) {
        position.x = limit.Min();
    } else {
        return;
    }
    rect.SetAnchoredPosition(position);
    // The kept limits may be this unit's x.
    limits.Moved();
}

inline std::uint64_t AbstractUnit::WalkInputs() noexcept {
    return Domain::AlignmentUp::BonusChanges::Count() + AppBattle::SkillStatus::MoveSpeedChanges();
}

template <bool timesSpeed>
inline float AbstractUnit::WalkRate(std::uint64_t& walkInputs) {
    // A sum reads only which rates are there and their parts, so the last one
    // stands while the skill status's part stays and no bonus has changed; the
    // part is read again only after some status has built its rate again.
    WalkRateMemo& memo = m_WalkRate;
    const auto kept = [&memo] { return timesSpeed ? memo.signedSpeed : memo.signedSum; };
    // Neither count has moved since the sum was kept: the common case, told
    // by one compare with the counts as the pass last read them.
    if (memo.inputs == walkInputs) [[likely]] return kept();
    if (walkInputs == kWalkInputsUnread) {
        walkInputs = WalkInputs();
        if (memo.inputs == walkInputs) return kept();
    }
    if (memo.bonusChanges == Domain::AlignmentUp::BonusChanges::Count()) {
        const std::uint64_t moveSpeedChanges = AppBattle::SkillStatus::MoveSpeedChanges();
        const bool hasSkill = _individual != nullptr;
        const std::int32_t skillParts = hasSkill ? _individual->SkillStatus().MoveSpeedRate().TenThousand() : 0;
        if (memo.hadSkill == hasSkill && memo.skillParts == skillParts) {
            memo.inputs = memo.bonusChanges + moveSpeedChanges;
            return kept();
        }
    }
    RecountWalkRate();
    return kept();
}

void AbstractUnit::RecountWalkRate() {
    std::optional<PartRate> skillRate;
    std::optional<PartRate> alignmentRate;
    if (_individual) skillRate = _individual->SkillStatus().MoveSpeedRate();
    if (_battleUnitData) {
        if (const auto bonus = _battleUnitData->AlignmentUpRate()) alignmentRate = bonus->MoveSpeedUpRate();
    }
    WalkRateMemo& memo = m_WalkRate;
    // The sign is taken once here, not at every step: a product with one
    // factor negated is exactly the product negated.
    memo.signedSum = AppBattle::BuffCalculator::Sum({skillRate, alignmentRate}).Normalized() * m_WalkSign;
    memo.signedSpeed = memo.signedSum * _moveSpeed;
    memo.hadSkill = skillRate.has_value();
    memo.skillParts = skillRate ? skillRate->TenThousand() : 0;
    memo.bonusChanges = Domain::AlignmentUp::BonusChanges::Count();
    memo.inputs = memo.bonusChanges + AppBattle::SkillStatus::MoveSpeedChanges();
}

template <bool rectKept>
inline void AbstractUnit::Walk(float dt, std::uint64_t& walkInputs) {
    // The rectangle first: its look-up while none is kept is a call, which
    // the step would otherwise be kept across.
    Engine::RectTransform& rect = rectKept ? *m_Rect : RectRef();
    // The product kept is the rate times the speed as the step works it out.
    const float step = (rectKept ? WalkRate<true>(walkInputs) : WalkRate<false>(walkInputs) * _moveSpeed) * dt;
    auto position = rect.anchoredPosition();
    position.x += step;
    rect.SetAnchoredPosition(position);
}

template <bool rectKept>
inline void AbstractUnit::OwnStep(float dt, StepReads& reads) {
    // A walk first, the common case, then the states that take no step.
    const UnitState state = _unitState;
    if (state == UnitState::STATE_WALK || state == UnitState::STATE_DASH) {
        Walk<rectKept>(dt, reads.walkInputs);
        return;
    }
    switch (state) {
    // Waiting and attacking take no step.
    case UnitState::STATE_WAIT:
    case UnitState::STATE_ATTACK_BEFORE:
    case UnitState::STATE_ATTACK:
        break;
    default:
        reads.Forget();
        StepOtherState(dt);
        break;
    }
}

// The frame steps of the views that started on one updater: a single listener
// of its per-frame step that steps them, and one of its late step that clamps
// them, one after another in the order they started, which is the order their
// own listeners would have heard each in (nothing listens to either after the
// first view). A view that throws leaves that pass, and the error is logged,
// as a listener's would be. The registry's limits are worked out once a late
// pass, since clamps only move units, and again only after a clamp has moved a
// unit; the clamps read each view's rectangle and kind of limit from the pass's
// own list, not from the view.
class StepGroup final {
public:
    // The group of the updater, made when none is current.
    static std::shared_ptr<StepGroup> Of(const std::shared_ptr<AppBattle::IUpdater>& updater) {
        auto group = s_current.lock();
        if (group && group->m_Updater.lock() == updater) return group;
        group = std::make_shared<StepGroup>();
        group->m_Updater = updater;
        const std::weak_ptr<StepGroup> weak = group;
        group->m_Subscriptions.Add(updater->OnUpdate().Subscribe([weak](float dt) {
            if (const auto self = weak.lock()) self->Step(dt);
        }));
        group->m_Subscriptions.Add(updater->OnLateStep().Subscribe([weak](float) {
            if (const auto self = weak.lock()) self->Clamp();
        }));
        s_current = group;
        return group;
    }

    ~StepGroup() { m_Subscriptions.Dispose(); }

    // A member joining during a pass takes part from the next one. A melee or
    // ranged view is stepped inline once its rectangle is found (it is kept
    // from then on), as its start finds it; without one it takes its own
    // step, which looks for it.
    void Join(AbstractUnit* view) {
        const std::type_info& type = typeid(*view);
        const bool rectKept = view->Rect() != nullptr;
        const StepKind kind = !rectKept                       ? StepKind::Other
                              : type == typeid(ShortRangeUnit) ? StepKind::Melee
                              : type == typeid(LongRangeUnit)  ? RangedKind(static_cast<const LongRangeUnit&>(*view))
                                                               : StepKind::Other;
        m_Steps.Join({view, kind});
        m_Clamps.Join({view, nullptr, view->LimitKind()});
        view->m_StepGroup = this;
    }
    // A member leaving during a pass takes no more part in it.
    void Leave(AbstractUnit* view) noexcept {
        m_Steps.Leave(view);
        m_Clamps.Leave(view);
        if (view->m_StepGroup == this) view->m_StepGroup = nullptr;
    }
    // The member was given a sheet and rules state: its clamps read the limit
    // of its side, and a ranged view inline takes the attack cycle of its test
    // and rules state.
    void Initialized(AbstractUnit& view) {
        m_Clamps.ForEachOf(&view, [&view](ClampMember& member) { member.kind = view.LimitKind(); });
        m_Steps.ForEachOf(&view, [&view](StepMember& member) {
            if (member.kind == StepKind::Ranged || member.kind == StepKind::RangedEnemy) {
                member.kind = RangedKind(static_cast<const LongRangeUnit&>(view));
            }
        });
    }

private:
    // How the frame step takes a member's OnTimeUpdate, chosen by the view's
    // own class when it joins the step: inline for the lane's melee and ranged
    // units whose rectangle is kept, so that the step reads nothing of them
    // outside the view's walk data (not their virtual table), and through the
    // virtual call for any other view. A ranged enemy with a rules state takes
    // its attack cycle without asking for either (RangedEnemy), any other
    // ranged view asks (Ranged). A member that left is Gone, and the places
    // after the members are the End, so that the pass tells both by the kind
    // it reads anyway, after the kinds of the views still there.
    enum class StepKind : std::uint8_t { Melee, RangedEnemy, Ranged, Other, Gone, End };

    // The kind of step of a ranged view whose rectangle is kept.
    static StepKind RangedKind(const LongRangeUnit& view) {
        return view._individual && view._attackTest == LongRangeUnit::AttackTest::Enemy ? StepKind::RangedEnemy
                                                                                        : StepKind::Ranged;
    }

    // A melee unit's OnTimeUpdate is AbstractUnit's (it has none of its own)
    // and a ranged unit's is AbstractUnit's followed by its attack cycle, both
    // taken in the step with the walk inline.
    static_assert(std::is_same_v<decltype(&ShortRangeUnit::OnTimeUpdate), void (AbstractUnit::*)(float)>,
                  "a melee unit's own OnTimeUpdate would have to be called here");

    // What the frame step reads of a view: the view and its kind of step (an
    // empty place is the End).
    struct StepMember {
        AbstractUnit* view = nullptr;
        StepKind kind = StepKind::End;
    };
    // What the late step reads of a view: its rectangle, once found, and the
    // kind of its limit (AbstractUnit::LimitKind()).
    struct ClampMember {
        AbstractUnit* view;
        Engine::RectTransform* rect;
        std::uint8_t kind;
    };
    static AbstractUnit* ViewOf(const StepMember& member) { return member.view; }
    static AbstractUnit* ViewOf(const ClampMember& member) { return member.view; }
    // A member that leaves reads nothing of its view again, its rectangle
    // included.
    static void Clear(StepMember& member) {
        member.view = nullptr;
        member.kind = StepKind::Gone;
    }
    static void Clear(ClampMember& member) {
        member.view = nullptr;
        member.rect = nullptr;
    }

    // Where a view's step data starts (its kept rectangle): the view's
    // classes have no virtual base, so the offset is one constant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static constexpr std::uintptr_t kStepDataOffset = offsetof(AbstractUnit, m_Rect);
#pragma GCC diagnostic pop

    // The members of one pass, in the order they joined. A member joining
    // while the pass runs waits apart until its end, so that the list stays
    // where it is while the pass walks it.
    template <class Member>
    struct Pass {
        // The members, followed by kAfter empty places (as a member that left
        // leaves, but for the step's kind): the step's asks ahead, kAhead
        // places past the one it reads, and the late step's scan run into
        // them at the end instead of testing for it.
        static constexpr std::size_t kAhead = 2;
        static constexpr std::size_t kAfter = kAhead + 1;
        std::vector<Member> places = std::vector<Member>(kAfter);
        std::vector<Member> joining;
        bool running = false;
        bool hasGaps = false;

        Member* begin() noexcept { return places.data(); }
        Member* end() noexcept { return places.data() + (places.size() - kAfter); }

        void Join(const Member& member) {
            if (running) {
                joining.push_back(member);
            } else {
                places.insert(places.end() - kAfter, member);
            }
        }

        // `change` on the view's member, waiting to join or not.
        template <class Change>
        void ForEachOf(const AbstractUnit* view, Change change) {
            for (Member* member = begin(); member != end(); ++member) {
                if (ViewOf(*member) == view) change(*member);
            }
            for (Member& member : joining) {
                if (ViewOf(member) == view) change(member);
            }
        }

        void Leave(AbstractUnit* view) noexcept {
            const auto isView = [view](const Member& member) { return ViewOf(member) == view; };
            Member* const found = std::find_if(begin(), end(), isView);
            if (found == end()) {
                std::erase_if(joining, isView);
                return;
            }
            if (running) {
                Clear(*found);
                hasGaps = true;
            } else {
                places.erase(places.begin() + (found - begin()));
            }
        }

        // Runs `work` on each place, members that left included, until it
        // says (false) that it has reached the first empty place after the
        // members; the step asks kAhead places ahead (an empty place near the
        // end) for the view's line that holds the step's data.
        template <class Work>
        void Run(Work work) {
            if (running) return;
            running = true;
            for (Member* at = begin();; ++at) {
                AskAhead(ViewOf(at[kAhead]));
                try {
                    if (!work(*at)) break;
                } catch (...) {
                    Dropped(*at);
                }
            }
            End();
        }

        // Runs `work` on the members that `needs` picks, passing over the
        // others in one tight scan: for work that does nothing for a member
        // `needs` leaves. A member that left is handed to both (a clamp's has
        // neither view nor rectangle); the scan ends at the first empty place
        // after the members, which `needs` picks too.
        template <class Needs, class Work>
        void RunWhere(Needs needs, Work work) {
            if (running) return;
            running = true;
            Member* const stop = end();
            for (Member* member = begin();; ++member) {
                while (!needs(*member)) ++member;
                if (member == stop) break;
                try {
                    work(*member);
                } catch (...) {
                    Dropped(*member);
                }
            }
            End();
        }

    private:
        // Asks for the line of the view's step data. A member that left and
        // an empty place are null: the ask of a line there is harmless and
        // rare, so that a member still there needs no test.
        static void AskAhead(const AbstractUnit* view) {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(view) + kStepDataOffset;
            __builtin_prefetch(reinterpret_cast<const void*>(at));
        }
        // The member threw: it leaves the pass, and the error is reported.
        // Out of line, so that the loops keep nothing for it.
        [[gnu::noinline, gnu::cold]] void Dropped(Member& member) {
            Clear(member);
            hasGaps = true;
            Rx::detail::ReportUnhandled(std::current_exception());
        }
        void End() {
            if (hasGaps) {
                const auto members = places.end() - kAfter;
                places.erase(std::remove_if(places.begin(), members,
                                            [](Member& member) { return ViewOf(member) == nullptr; }),
                             members);
                hasGaps = false;
            }
            if (!joining.empty()) {
                places.insert(places.end() - kAfter, joining.begin(), joining.end());
                joining.clear();
            }
            running = false;
        }
    };

    // The steps of the lane's units, melee and ranged, are taken inline. The
    // ranged enemies' attack tests read the front, and the walks the counts
    // their rates stand on, through one set of reads, which forgets them
    // before any step that may change the lane or build a rate (a state's own
    // step, a change of state, another view's step), so that each is read
    // again only after one of those; walks only move views, whose x it reads.
    // Out of line, apart from the listener that holds the group, so that the
    // pass's loop keeps the sum it compares with in a register.
    [[gnu::noinline]] void Step(float dt) {
        AppBattle::Units::UnitManager::FrontAllyOrBastionReader front;
        AbstractUnit::StepReads reads{front};
        // Melee units, the most, are told apart first. Always inline, into the
        // pass's loop.
        m_Steps.Run([dt, &reads](const StepMember& member) __attribute__((always_inline)) {
            const StepKind kind = member.kind;
            AbstractUnit* const view = member.view;
            if (kind == StepKind::Melee) [[likely]] {
                view->OwnStep<true>(dt, reads);
            } else if (kind == StepKind::RangedEnemy) {
                view->OwnStep<true>(dt, reads);
                static_cast<LongRangeUnit*>(view)->StepAttackCycle<LongRangeUnit::Known::EnemyWithState>(reads);
            } else if (kind == StepKind::Ranged) {
                view->OwnStep<true>(dt, reads);
                static_cast<LongRangeUnit*>(view)->StepAttackCycle<LongRangeUnit::Known::RectKept>(reads);
            } else if (kind == StepKind::Other) {
                reads.Forget();
                view->OnTimeUpdate(dt);
            } else if (kind == StepKind::End) {
                return false;
            }
            return true;
        });
    }

    void Clamp() {
        KeptLimits limits(AppBattle::Units::UnitManager::Instance());
        // A unit within a limit already read stays where it is, the common
        // case, passed over by the pass's scan; otherwise the first clamp finds
        // the rectangle (and throws without one) and the limit is read.
        m_Clamps.RunWhere(
            [&limits](const ClampMember& member) {
                return !member.rect || !limits.HoldsWithin(member.kind, member.rect->anchoredPosition().x);
            },
            [&limits](ClampMember& member) {
                if (!member.view) return;
                if (!member.rect) member.rect = &member.view->RectRef();
                AbstractUnit::KeepWithin(*member.rect, limits.For(member.kind), limits);
            });
    }

    static inline std::weak_ptr<StepGroup> s_current;

    std::weak_ptr<AppBattle::IUpdater> m_Updater;
    Pass<StepMember> m_Steps;
    Pass<ClampMember> m_Clamps;
    Rx::CompositeDisposable m_Subscriptions;
};

void UnitAttacker::SetData(std::shared_ptr<AppBattle::IBattleUnitData> data,
                           std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    m_Data = std::move(data);
    m_Individual = std::move(individual);
}

Domain::Usecase::AttackType UnitAttacker::AttackType() const {
    switch (m_Kind) {
    case Kind::Short:
        return Domain::Usecase::AttackType::Short;
    case Kind::Long:
        return Domain::Usecase::AttackType::Long;
    case Kind::Bastion:
        break;
    }
    throw Engine::NotImplementedException("The Bastion has no attack type");
}

float UnitAttacker::Attack() const { return m_Individual ? m_Individual->Attack() : 0.0f; }

PartRate UnitAttacker::AttackUpToMeleeRate() const {
    return m_Individual ? m_Individual->SkillStatus().AttackUpToMeleeRate() : PartRate::Zero();
}

PartRate UnitAttacker::AttackUpToRangedRate() const {
    return m_Individual ? m_Individual->SkillStatus().AttackUpToRangedRate() : PartRate::Zero();
}

PartRate UnitAttacker::CriticalProbability() const {
    if (!m_Individual || !m_Data) return PartRate::Zero();
    const PartRate sheet = m_Data->Critical();
    const PartRate skill = m_Individual->SkillStatus().CriticalUpRate();
    CriticalMemo& memo = m_Critical;
    if (!memo.known || memo.sheetParts != sheet.TenThousand() || memo.skillParts != skill.TenThousand()) {
        memo = {sheet.TenThousand(), skill.TenThousand(), sheet.Multiply(skill), true};
    }
    return memo.chance;
}

PartRate UnitAttacker::HorizontalRate() const {
    return m_Individual ? m_Individual->SkillStatus().KnockBackHorizontalRate() : PartRate::One();
}

std::int32_t UnitAttacker::KnockBackAttack() const { return m_Individual && m_Data ? m_Data->KnockBackAttack() : 0; }

void UnitAttacker::PublishPreAttack() {
    if (!m_PreAttackTaker.individual || m_PreAttackTaker.dropped) {
        preAttackSubject.OnNext();
        return;
    }
    // Observers only come with an ask for the stream, which hands the taker
    // over, so the stream has none here on the lane; one that comes while the
    // taker hears this pre-attack hears the next, as a subscription made
    // during a delivery would.
    const bool observed = preAttackSubject.HasObservers();
    try {
        m_PreAttackTaker.individual->PreAttack();
    } catch (...) {
        // Handed to the stream during this call, it hears no more from there
        // either.
        m_PreAttackTaker.dropped = true;
        m_PreAttackTaker.subscription.Dispose();
        Rx::detail::ReportUnhandled(std::current_exception());
    }
    if (observed) preAttackSubject.OnNext();
}

bool UnitAttacker::SetPreAttackTaker(std::shared_ptr<AppBattle::IndividualUnitData> taker) {
    if (m_PreAttackTaker.set || !taker || preAttackSubject.HasObservers()) return false;
    m_PreAttackTaker.set = true;
    m_PreAttackTaker.individual = std::move(taker);
    return true;
}

void UnitAttacker::EndPreAttackTaker() {
    m_PreAttackTaker.individual.reset();
    m_PreAttackTaker.subscription.Dispose();
}

void UnitAttacker::HandPreAttackTakerToStream() const {
    const auto individual = std::move(m_PreAttackTaker.individual);
    if (m_PreAttackTaker.dropped) return;
    m_PreAttackTaker.subscription = preAttackSubject.Subscribe([individual](Rx::Unit) { individual->PreAttack(); });
}

// The record is made from the blocks of the records of units gone (once no
// calculator or shot keeps them), once the lane has warmed up.
AbstractUnit::AbstractUnit(UnitAttacker::Kind kind)
    : m_IsBastion(kind == UnitAttacker::Kind::Bastion),
      m_Attacker(std::allocate_shared<UnitAttacker>(Engine::RecyclingAllocator<UnitAttacker>(), kind)) {}

// Out of the step passes before anything of the view goes.
AbstractUnit::~AbstractUnit() { m_LeaveSteps.Dispose(); }

void AbstractUnit::Initialize(std::shared_ptr<AppBattle::IBattleUnitData> data,
                              std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    TakeSheet(std::move(data), std::move(individual));
    TellStepsInitialized();
}

void AbstractUnit::TakeSheet(std::shared_ptr<AppBattle::IBattleUnitData> data,
                             std::shared_ptr<AppBattle::IndividualUnitData> individual) {
    _battleUnitData = std::move(data);
    _individual = std::move(individual);
    m_WalkRate = {};
    m_Attacker->SetData(_battleUnitData, _individual);
    if (_battleUnitData) {
        _moveSpeed = _battleUnitData->MoveSpeed();
        _knockBackDistance = _battleUnitData->KnockBackDistance();
        _knockBackHeight = _battleUnitData->KnockBackHeight();
        _isEnemy = _battleUnitData->IsEnemy();
        m_WalkSign = _isEnemy ? -1.0f : 1.0f;
    }
}

void AbstractUnit::TellStepsInitialized() {
    if (m_StepGroup) m_StepGroup->Initialized(*this);
}

Engine::RectTransform* AbstractUnit::FindRect() const {
    _selfRectTransform = Engine::HandleCast<Engine::RectTransform>(transform());
    m_Rect = _selfRectTransform.Get();
    return m_Rect;
}

Engine::RectTransform& AbstractUnit::FindRectRef() const {
    if (Engine::RectTransform* rect = FindRect()) return *rect;
    return *_selfRectTransform;
}

Engine::Handle<Engine::BoxCollider2D> AbstractUnit::BoxCollider() const {
    if (!_boxCollider) {
        _boxCollider = GetComponent<Engine::BoxCollider2D>();
        if (!_boxCollider) _boxCollider = gameObject()->AddComponent<Engine::BoxCollider2D>();
    }
    return _boxCollider;
}

void AbstractUnit::UpdateBoxColliderSize(Engine::Vector2 size) {
    const auto collider = BoxCollider();
    collider->SetIsTrigger(true);
    collider->SetSize(size);
    collider->SetOffset({0.0f, size.y * 0.5f});
}

void AbstractUnit::ChangeStateToKnockBack(const Domain::Usecase::KnockBackPower& power) {
    _knockBackHorizontalRate = power.HorizontalRate();
    _unitState = UnitState::STATE_KNOCK_BACK;
    _knockBackVerticalPower = static_cast<float>(_knockBackHeight);
}

Domain::Usecase::PreDamageResult
AbstractUnit::ReceivePreDamage(std::shared_ptr<Domain::Usecase::IPreDamageAttacker> attacker) {
    return Domain::Usecase::PreDamageResult(std::move(attacker), m_PreDamageSide.For(_individual));
}

namespace {

// The hit taker's part of one hit, as the delivery to its subscription would
// run it: an error is reported. True when it threw.
template <class Calculator>
bool TakeHitFailed(AppBattle::IndividualUnitData& taker, void (AppBattle::IndividualUnitData::*take)(const Calculator&),
                   const Calculator& calculator) noexcept {
    try {
        (taker.*take)(calculator);
        return false;
    } catch (...) {
        Rx::detail::ReportUnhandled(std::current_exception());
        return true;
    }
}

} // namespace

template <class Calculator>
void AbstractUnit::DeliverHit(void (AppBattle::IndividualUnitData::*take)(const Calculator&), bool HitTaker::*dropped,
                              const Rx::Subject<Calculator>& stream, const Calculator& calculator) {
    if (!m_HitTaker.individual || m_HitTaker.*dropped) {
        stream.OnNext(calculator);
        return;
    }
    // A unit's object ends by Destroy, at the end of the frame, never within a
    // hit (as its state handlers' sequence also counts on), so the view and its
    // taker outlive the take. Observers only come with an ask for the stream,
    // which hands the taker over, so the stream has none here on the lane.
    const bool observed = stream.HasObservers();
    if (TakeHitFailed(*m_HitTaker.individual, take, calculator)) m_HitTaker.*dropped = true;
    if (observed) stream.OnNext(calculator);
}

void AbstractUnit::ReceiveDamage(const AppBattle::Units::DamageCalculator& calculator) {
    DeliverHit(&AppBattle::IndividualUnitData::Damage, &HitTaker::damagesDropped, receiveDamageSubject, calculator);
}

void AbstractUnit::ReceiveKnockBackDamage(const AppBattle::Units::KnockBackDamageCalculator& calculator) {
    DeliverHit(&AppBattle::IndividualUnitData::KnockBackDamage, &HitTaker::pushesDropped, receiveKnockBackDamageSubject,
               calculator);
}

bool AbstractUnit::SetHitTaker(std::shared_ptr<AppBattle::IndividualUnitData> taker) {
    if (m_HitTaker.set || !taker || receiveDamageSubject.HasObservers() ||
        receiveKnockBackDamageSubject.HasObservers()) {
        return false;
    }
    m_HitTaker.set = true;
    m_HitTaker.individual = std::move(taker);
    return true;
}

void AbstractUnit::EndHitTaker() {
    m_HitTaker.individual.reset();
    m_HitTaker.damages.Dispose();
    m_HitTaker.pushes.Dispose();
}

void AbstractUnit::HandHitTakerToStreams() const {
    const auto individual = std::move(m_HitTaker.individual);
    if (!m_HitTaker.damagesDropped) {
        m_HitTaker.damages = receiveDamageSubject.Subscribe(
            [individual](const AppBattle::Units::DamageCalculator& calculator) { individual->Damage(calculator); });
    }
    if (!m_HitTaker.pushesDropped) {
        m_HitTaker.pushes = receiveKnockBackDamageSubject.Subscribe(
            [individual](const AppBattle::Units::KnockBackDamageCalculator& calculator) {
                individual->KnockBackDamage(calculator);
            });
    }
}

LimitDistance AbstractUnit::GetLimitDistance() const {
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    if (!registry) return Unlimited();
    AppBattle::Units::UnitManager::LimitReader limits(*registry);
    return LimitOfKind(limits, LimitKind());
}

void AbstractUnit::OnAwake() {
    auto body = GetComponent<Engine::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
}

void AbstractUnit::OnStart() {
    if (const auto updater = AppBattle::FindBattleService<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart)) {
        // The updater's passes hold the view until the view ends.
        auto steps = StepGroup::Of(updater);
        steps->Join(this);
        m_LeaveSteps = Rx::Disposable([group = std::move(steps), this] { group->Leave(this); });
    }
    _baseAnchoredPositionY = RectRef().anchoredPosition().y;
}

float AbstractUnit::HorizontalPower() const {
    PartRate rate = PartRate::One();
    if (_individual) rate = _individual->SkillStatus().AntiKnockBackDistanceRate().Sum(_knockBackHorizontalRate);
    const float flightHalf = static_cast<float>(_knockBackHeight) / UnitConfig::Gravity;
    if (flightHalf == 0.0f) return 0.0f;
    return rate.Normalized() * static_cast<float>(_knockBackDistance) / (flightHalf * 2.0f);
}

void AbstractUnit::OnTimeUpdate(float dt) {
    AppBattle::Units::UnitManager::FrontAllyOrBastionReader front;
    StepReads reads{front};
    OwnStep<false>(dt, reads);
}

void AbstractUnit::StepOtherState(float dt) {
    switch (_unitState) {
    case UnitState::STATE_KNOCK_BACK: {
        _knockBackVerticalPower -= UnitConfig::Gravity * dt * UnitConfig::KnockBackSpeed;
        const float side = _isEnemy ? 1.0f : -1.0f;
        const float scale = dt * UnitConfig::KnockBackSpeed;
        KnockBack({HorizontalPower() * side * scale, _knockBackVerticalPower * scale});
        break;
    }
    case UnitState::STATE_KNOCK_BACK_STIFFEN:
        knockBackReturnedSubject.OnNext();
        break;
    case UnitState::STATE_DEAD: {
        auto animation = GetComponent<UnitDeadAnimation>();
        if (!animation) animation = gameObject()->AddComponent<UnitDeadAnimation>();
        animation->Play(gameObject());
        break;
    }
    // A walk is OwnStep's.
    case UnitState::STATE_WALK:
    case UnitState::STATE_DASH:
    case UnitState::STATE_WAIT:
    case UnitState::STATE_ATTACK_BEFORE:
    case UnitState::STATE_ATTACK:
        break;
    }
}

void AbstractUnit::KnockBack(Engine::Vector2 move) {
    Engine::RectTransform& rect = RectRef();
    const auto current = rect.anchoredPosition();
    Engine::Vector2 next{current.x + move.x, current.y + move.y};
    if (next.y <= _baseAnchoredPositionY) {
        knockBackLandedSubject.OnNext();
        // The share of the move that ends exactly on the standing height (none
        // for a move without a vertical part).
        const float share = move.y != 0.0f ? (current.y - _baseAnchoredPositionY) / std::fabs(move.y) : 0.0f;
        next = {current.x + move.x * share, current.y + move.y * share};
    }
    // The landing's listeners may have destroyed the object.
    if (Engine::RectTransform* still = Rect()) still->SetAnchoredPosition(next);
}

} // namespace Quarn::View::Chara
