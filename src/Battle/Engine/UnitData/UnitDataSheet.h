/*
 * Forwards the general getters to one wrapped unit data object and keeps the state that belongs to
 * the sheet beside it. MaxHp asks the unit data on each call, while MaxHpBase is a snapshot that
 * SetData takes. The two subjects are not pushed to in this class; they are protected so that
 * derived sheets can do it, and other code gets them as observables.
 */
#pragma once
// The part the ally and enemy sheets share: the general getters answered by the
// wrapped unit data, the reinforce and heal streams and the alignment bonus.

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"

#include "engine/rx/Subject.h"

namespace AppBattle {

// The protected constructor means a sheet is built only as part of a derived class. Battle values
// such as MoveSpeed or DropCost are not answered at this level.
class UnitDataSheet : public IBattleUnitData {
public:
    std::int32_t Level() const override { return UnitData->Level(); }
    std::int32_t UnitId() const override { return UnitData->UnitId(); }
    std::int32_t GroupId() const override { return UnitData->GroupId(); }
    std::string Name() const override { return UnitData->Name(); }
    std::string NameRuby() const override { return UnitData->NameRuby(); }
    std::int32_t MaxHp() const override { return UnitData->MaxHp(); }
    std::int32_t MaxLv() const override { return UnitData->MaxLv(); }
    std::int32_t RareId() const override { return UnitData->RareId(); }
    std::int32_t ImageId() const override { return UnitData->ImageId(); }
    std::int32_t SkeletonImageId() const override { return UnitData->SkeletonImageId(); }
    std::int32_t EquipmentRankId() const override { return UnitData->EquipmentRankId(); }
    float Attack() const override { return UnitData->Attack(); }
    std::int32_t KnockBackAttack() const override { return UnitData->KnockBackAttack(); }
    std::int32_t KnockBackResist() const override { return UnitData->KnockBackResist(); }
    PartRate Critical() const override { return UnitData->Critical(); }
    Quarn::Domain::Chara::AttackType AttackRangeType() const override { return UnitData->AttackRangeType(); }
    bool IsAlly() const override { return UnitData->IsAlly(); }
    bool IsEnemy() const override { return UnitData->IsEnemy(); }
    bool IsSupporter() const override { return UnitData->IsSupporter(); }
    std::shared_ptr<const Quarn::Domain::Skill::IGroup> SkillGroup() const override { return UnitData->SkillGroup(); }
    // The reference comes from the wrapped unit data, so copy the list if it has to outlive the
    // sheet. The same goes for Rank and IsEquippedDict.
    const Quarn::Domain::Chara::AlignmentList& Alignments() const override { return UnitData->Alignments(); }
    std::shared_ptr<const Quarn::Domain::MasterModel::AlignmentsData> SoldierTypeData() const override {
        return UnitData->SoldierTypeData();
    }
    Quarn::Domain::Chara::Strength Strength() const override { return UnitData->Strength(); }
    std::int32_t Cost() const override { return UnitData->Cost(); }
    const Quarn::Domain::ValueObject::Rank& Rank() const override { return UnitData->Rank(); }
    const std::optional<Quarn::Domain::Chara::EquippedMap>& IsEquippedDict() const override {
        return UnitData->IsEquippedDict();
    }

    Rx::Observable<Quarn::Domain::Battle::ReinforceLevel::Result> OnReinforced() const override {
        return reinforcedSubject;
    }
    Rx::Observable<Rx::Unit> OnHealed() const override { return healedSubject; }

    // Null until SetAlignmentUpStatus has stored a bonus, so callers have to check it.
    std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> AlignmentUpRate() const override {
        return m_AlignmentUpRate;
    }
    // Replaces the earlier bonus rather than adding to it; a null takes the bonus away.
    void SetAlignmentUpStatus(std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> rate) override {
        m_AlignmentUpRate = std::move(rate);
        // Comes after the store, so that code reacting to the change can already read the new
        // rate. The call names no sheet: it tells that some bonus changed, not which one.
        Quarn::Domain::AlignmentUp::BonusChanges::Advance();
    }

    // The unit data's MaxHp when the sheet was built.
    float MaxHpBase() const { return m_MaxHpBase; }
    // When the sheet was built from null, this is the factory's default and not null.
    const std::shared_ptr<const Quarn::Domain::Chara::IUnitData>& WrappedUnitData() const { return UnitData; }

    // Keeps the unit data's MaxHp as the sheet's base.
    void SetData() { m_MaxHpBase = static_cast<float>(UnitData->MaxHp()); }

protected:
    // A null unit data stands in as an empty one.
    explicit UnitDataSheet(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData);

    Rx::Subject<Quarn::Domain::Battle::ReinforceLevel::Result> reinforcedSubject;
    Rx::Subject<Rx::Unit> healedSubject;
    // Stays 0 until SetData runs, which the constructor of this class does not do. A later change
    // in the unit data's MaxHp does not reach it.
    float m_MaxHpBase = 0.0f;
    std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> m_AlignmentUpRate;
    // Held as const, so a sheet cannot change the unit data, which other owners may share.
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData;
};

} // namespace AppBattle
