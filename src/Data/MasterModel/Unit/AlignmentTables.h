#pragma once
// The alignments: their names, which alignments each unit carries and the deck
// bonus of each alignment. Downloaded master tables with one shared instance each.

#include "src/Data/MasterModel/Lookup/RowLookup.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <string>

namespace Quarn::Domain::MasterModel {

// What an alignment bonus raises.
enum class AlignmentUpStatusType : int {
    HP = 1,
    Attack = 2,
    MoveSpeed = 3,
};

// ---- Alignments -------------------------------------------------------------

// Ids below 100 are the soldier types.
struct AlignmentsData final : App::IHavePrimaryKey<int> {
    int AlignmentId = 0;
    std::string Name;

    int GetPrimaryKey() const override { return AlignmentId; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"AlignmentId", &AlignmentsData::AlignmentId},
                              App::Field{"Name", &AlignmentsData::Name});
    }
};

class Alignments final : public App::AbstractMaster<Alignments, AlignmentsData, int> {
public:
    std::string GetTableName() const override { return "Alignments"; }
};

// ---- AlignmentGroups --------------------------------------------------------

// A unit carries every alignment of its group, in table order.
struct AlignmentGroupsData final : App::IHavePrimaryKey<App::TupleKey<int, int>> {
    // (AlignmentGroupId, AlignmentId)
    using Key = App::TupleKey<int, int>;

    int AlignmentGroupId = 0; // the group named by a unit's or enemy's AlignmentGroupId
    int AlignmentId = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(AlignmentGroupId, AlignmentId); });
    }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"AlignmentGroupId", &AlignmentGroupsData::AlignmentGroupId},
                              App::Field{"AlignmentId", &AlignmentGroupsData::AlignmentId});
    }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class AlignmentGroups final
    : public App::AbstractMaster<AlignmentGroups, AlignmentGroupsData, AlignmentGroupsData::Key> {
public:
    std::string GetTableName() const override { return "AlignmentGroups"; }

    // The alignments of the group, in table order (empty when it has none).
    static RowLookup::RowPtrList<Data> GetByGroupId(int groupId);
};

// ---- AlignmentUpStatuses ----------------------------------------------------

// The deck bonus of an alignment.
struct AlignmentUpStatusesData final : App::IHavePrimaryKey<int> {
    int AlignmentId = 0;
    int EffectConditionValue = 0; // deck units carrying the alignment from which the bonus counts
    AlignmentUpStatusType EffectType{};
    int EffectValue = 0; // parts per 10,000, added to a base rate of 10,000
    std::string Name;

    int GetPrimaryKey() const override { return AlignmentId; }
    static constexpr auto Fields() {
        using D = AlignmentUpStatusesData;
        return App::FieldList(App::Field{"AlignmentId", &D::AlignmentId},
                              App::Field{"EffectConditionValue", &D::EffectConditionValue},
                              App::Field{"EffectType", &D::EffectType}, App::Field{"EffectValue", &D::EffectValue},
                              App::Field{"Name", &D::Name});
    }
};

class AlignmentUpStatuses final : public App::AbstractMaster<AlignmentUpStatuses, AlignmentUpStatusesData, int> {
public:
    std::string GetTableName() const override { return "AlignmentUpStatuses"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Alignments);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::AlignmentGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::AlignmentUpStatuses);
