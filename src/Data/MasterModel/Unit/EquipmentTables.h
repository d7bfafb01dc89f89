#pragma once
// The equipment items and, per equipment set and rank, the six items of that rank.
// Downloaded master tables with one shared instance each.

#include "src/Data/MasterModel/Lookup/RowLookup.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <array>
#include <string>

namespace Quarn::Domain::MasterModel {

// ---- Equipments -------------------------------------------------------------

struct EquipmentsData final : App::IHavePrimaryKey<int> {
    int EquipmentId = 0;
    int Rank = 0;            // the unit rank the item belongs to
    int NeedUnitLevel = 0;   // unit level needed to equip it
    int NeedPieceAmount = 0; // equipment pieces needed to equip it
    int MaxHp = 0;           // HP it adds
    int Attack = 0;          // attack it adds
    std::string Name;
    std::string ImageName;

    int GetPrimaryKey() const override { return EquipmentId; }
    static constexpr auto Fields() {
        using D = EquipmentsData;
        return App::FieldList(App::Field{"EquipmentId", &D::EquipmentId}, App::Field{"Rank", &D::Rank},
                              App::Field{"NeedUnitLevel", &D::NeedUnitLevel},
                              App::Field{"NeedPieceAmount", &D::NeedPieceAmount}, App::Field{"MaxHp", &D::MaxHp},
                              App::Field{"Attack", &D::Attack}, App::Field{"Name", &D::Name},
                              App::Field{"ImageName", &D::ImageName});
    }
};

class Equipments final : public App::AbstractMaster<Equipments, EquipmentsData, int> {
public:
    std::string GetTableName() const override { return "Equipments"; }
};

// ---- EquipmentRanks ("UnitEquipmentRanks") ----------------------------------

// The six items of one rank of an equipment set.
struct EquipmentRanksData final : App::IHavePrimaryKey<App::TupleKey<int, int>> {
    // (EquipmentRankId, Rank)
    using Key = App::TupleKey<int, int>;

    int EquipmentRankId = 0; // the set named by a unit's EquipmentRankId
    int Rank = 0;
    int EquipmentId1 = 0; // the item of slot 1 .. 6 at that rank
    int EquipmentId2 = 0;
    int EquipmentId3 = 0;
    int EquipmentId4 = 0;
    int EquipmentId5 = 0;
    int EquipmentId6 = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(EquipmentRankId, Rank); });
    }
    // EquipmentId1 .. EquipmentId6.
    std::array<int, 6> GetEquipmentIds() const {
        return {EquipmentId1, EquipmentId2, EquipmentId3, EquipmentId4, EquipmentId5, EquipmentId6};
    }

    static constexpr auto Fields() {
        using D = EquipmentRanksData;
        return App::FieldList(
            App::Field{"EquipmentRankId", &D::EquipmentRankId}, App::Field{"Rank", &D::Rank},
            App::Field{"EquipmentId1", &D::EquipmentId1}, App::Field{"EquipmentId2", &D::EquipmentId2},
            App::Field{"EquipmentId3", &D::EquipmentId3}, App::Field{"EquipmentId4", &D::EquipmentId4},
            App::Field{"EquipmentId5", &D::EquipmentId5}, App::Field{"EquipmentId6", &D::EquipmentId6});
    }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class EquipmentRanks final : public App::AbstractMaster<EquipmentRanks, EquipmentRanksData, EquipmentRanksData::Key> {
public:
    using Base::GetData;

    std::string GetTableName() const override { return "UnitEquipmentRanks"; }

    // The row of the set at that rank.
    static RowLookup::RowPtr<Data> GetData(int equipmentRankId, int rank);
    // Every rank of the set, in table order.
    static RowLookup::RowPtrList<Data> GetAllRankData(int equipmentRankId);
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Equipments);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EquipmentRanks);
