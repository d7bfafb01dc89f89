#pragma once
// The growth costs of units (experience per level, coins per rank, pieces and
// coins per rarity) and the units that can be exchanged for pieces. Downloaded
// master tables with one shared instance each.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- UnitLevelExpSettings ---------------------------------------------------

struct UnitLevelExpSettingsData final : App::IHavePrimaryKey<int> {
    int Level = 0;
    std::int64_t Exp = 0; // experience needed for that level step

    int GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        using D = UnitLevelExpSettingsData;
        return App::FieldList(App::Field{"Level", &D::Level}, App::Field{"Exp", &D::Exp});
    }
};

class UnitLevelExpSettings final : public App::AbstractMaster<UnitLevelExpSettings, UnitLevelExpSettingsData, int> {
public:
    std::string GetTableName() const override { return "UnitLevelExpSettings"; }

    // The sum of Exp over every row whose Level is at most `level` (0 when there is
    // none): the total experience of a unit at that level. The sum wraps like a
    // 64-bit integer should the table's values ever exceed its range.
    static std::int64_t GetTotalExp(int level);
};

// ---- UnitRankCostSettings ---------------------------------------------------

struct UnitRankCostSettingsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int Rank = 0;
    std::uint64_t CostCoin = 0; // coins of the rank-up to that rank

    int GetPrimaryKey() const override { return Rank; }
    static constexpr auto Fields() {
        using D = UnitRankCostSettingsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"Rank", &D::Rank},
                              App::Field{"CostCoin", &D::CostCoin});
    }
};

class UnitRankCostSettings final : public App::AbstractMaster<UnitRankCostSettings, UnitRankCostSettingsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "UnitRankCostSettings";
    std::string GetTableName() const override { return std::string(FILE_NAME); }

    static int Length();
};

// ---- UnitRarityCostSettings -------------------------------------------------

struct UnitRarityCostSettingsData final : App::IHavePrimaryKey<int> {
    int Rarity = 0;
    int CostUnitPiece = 0; // unit pieces of the rarity-up to that rarity
    std::uint64_t CostCoin = 0;

    int GetPrimaryKey() const override { return Rarity; }
    static constexpr auto Fields() {
        using D = UnitRarityCostSettingsData;
        return App::FieldList(App::Field{"Rarity", &D::Rarity}, App::Field{"CostUnitPiece", &D::CostUnitPiece},
                              App::Field{"CostCoin", &D::CostCoin});
    }
};

class UnitRarityCostSettings final
    : public App::AbstractMaster<UnitRarityCostSettings, UnitRarityCostSettingsData, int> {
public:
    std::string GetTableName() const override { return "UnitRarityCostSettings"; }
};

// ---- UnitExchangeSettings ---------------------------------------------------

// A unit that can be obtained by exchanging unit pieces.
struct UnitExchangeSettingsData final : App::IHavePrimaryKey<int> {
    int UnitId = 0;

    int GetPrimaryKey() const override { return UnitId; }
    static constexpr auto Fields() { return App::FieldList(App::Field{"UnitId", &UnitExchangeSettingsData::UnitId}); }
};

class UnitExchangeSettings final : public App::AbstractMaster<UnitExchangeSettings, UnitExchangeSettingsData, int> {
public:
    std::string GetTableName() const override { return "UnitExchangeSettings"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitLevelExpSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitRankCostSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitRarityCostSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitExchangeSettings);
