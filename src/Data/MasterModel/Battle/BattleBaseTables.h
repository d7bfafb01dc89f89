#pragma once
// The numbers of the player's bastion in battle: the in-battle levels of the
// sortie points, the bastion trainings of their charge speed and maximum, and the
// trainings of the strategy attack's power and charge time. Each training table
// has one row per training level with its coins and the player level it needs.
// Downloaded master tables with one shared instance each; read through the base
// lookups (GetData by level, GetList).

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- BattleBases ------------------------------------------------------------

// One in-battle level of the sortie points, from level 1. CostPoint of row L+1
// is what going from level L to L+1 costs; the first row's is never charged, and
// the top level has nothing left to buy.
struct BattleBasesData final : App::IHavePrimaryKey<int> {
    int Level = 0;
    int ChargePoint = 0; // charge speed at that level
    int MaxPoint = 0;    // maximum at that level
    int CostPoint = 0;   // sortie points that raising the pool to this level costs

    int GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        using D = BattleBasesData;
        return App::FieldList(App::Field{"Level", &D::Level}, App::Field{"ChargePoint", &D::ChargePoint},
                              App::Field{"MaxPoint", &D::MaxPoint}, App::Field{"CostPoint", &D::CostPoint});
    }
};

class BattleBases final : public App::AbstractMaster<BattleBases, BattleBasesData, int> {
public:
    std::string GetTableName() const override { return "BattleBases"; }
};

// ---- BattleBaseChargePointRates ---------------------------------------------

// One training level of the charge speed.
struct BattleBaseChargePointRatesData final : App::IHavePrimaryKey<int> {
    int Level = 0;
    int ChargePointRate = 0; // factor on every ChargePoint, parts per 10,000
    std::uint64_t Cost = 0;  // coins
    int NeedPlayerLevel = 0;

    int GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        using D = BattleBaseChargePointRatesData;
        return App::FieldList(App::Field{"Level", &D::Level}, App::Field{"ChargePointRate", &D::ChargePointRate},
                              App::Field{"Cost", &D::Cost}, App::Field{"NeedPlayerLevel", &D::NeedPlayerLevel});
    }
};

class BattleBaseChargePointRates final
    : public App::AbstractMaster<BattleBaseChargePointRates, BattleBaseChargePointRatesData, int> {
public:
    std::string GetTableName() const override { return "BattleBaseChargePointRates"; }
};

// ---- BattleBaseMaxPointRates ------------------------------------------------

// One training level of the maximum.
struct BattleBaseMaxPointRatesData final : App::IHavePrimaryKey<int> {
    int Level = 0;
    int MaxPointRate = 0;   // factor on every MaxPoint, parts per 10,000
    std::uint64_t Cost = 0; // coins
    int NeedPlayerLevel = 0;

    int GetPrimaryKey() const override { return Level; }
    static constexpr auto Fields() {
        using D = BattleBaseMaxPointRatesData;
        return App::FieldList(App::Field{"Level", &D::Level}, App::Field{"MaxPointRate", &D::MaxPointRate},
                              App::Field{"Cost", &D::Cost}, App::Field{"NeedPlayerLevel", &D::NeedPlayerLevel});
    }
};

class BattleBaseMaxPointRates final
    : public App::AbstractMaster<BattleBaseMaxPointRates, BattleBaseMaxPointRatesData, int> {
public:
    std::string GetTableName() const override { return "BattleBaseMaxPointRates"; }
};

// ---- BattleStrategyAttack ("BattleStrategyAttacks") -------------------------

// One training level of the strategy attack. Keyed by Level, not Id: rows with
// one Id and different levels are different rows.
class BattleStrategyAttackData final : public App::IHavePrimaryKey<int> {
public:
    int Id = 0;
    int Level = 0;
    int Attack = 0; // the strategy attack's power
    std::uint64_t Cost = 0;
    int NeedPlayerLevel = 0;

    // The level, kept from the first call.
    int GetPrimaryKey() const override;

    static constexpr auto Fields() {
        using D = BattleStrategyAttackData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"Level", &D::Level},
                              App::Field{"Attack", &D::Attack}, App::Field{"Cost", &D::Cost},
                              App::Field{"NeedPlayerLevel", &D::NeedPlayerLevel});
    }

private:
    mutable std::optional<int> _uniqueKey;
};

class BattleStrategyAttack final : public App::AbstractMaster<BattleStrategyAttack, BattleStrategyAttackData, int> {
public:
    static constexpr std::string_view FILE_NAME = "BattleStrategyAttacks";
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.BattleStrategyAttack";

    std::string GetTableName() const override { return std::string(FILE_NAME); }
};

// ---- BattleStrategyCharge ("BattleStrategyAttackCharges") -------------------

// One training level of the strategy charge: the battle fills the strategy gauge
// (10,000 points) in ChargeTime seconds of game time.
class BattleStrategyChargeData final : public App::IHavePrimaryKey<int> {
public:
    int Id = 0;
    int Level = 0;
    int ChargeTime = 0; // seconds
    std::uint64_t Cost = 0;
    int NeedPlayerLevel = 0;

    // The level, kept from the first call.
    int GetPrimaryKey() const override;

    static constexpr auto Fields() {
        using D = BattleStrategyChargeData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"Level", &D::Level},
                              App::Field{"ChargeTime", &D::ChargeTime}, App::Field{"Cost", &D::Cost},
                              App::Field{"NeedPlayerLevel", &D::NeedPlayerLevel});
    }

private:
    mutable std::optional<int> _uniqueKey;
};

class BattleStrategyCharge final : public App::AbstractMaster<BattleStrategyCharge, BattleStrategyChargeData, int> {
public:
    static constexpr std::string_view FILE_NAME = "BattleStrategyAttackCharges";
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.BattleStrategyCharge";

    std::string GetTableName() const override { return std::string(FILE_NAME); }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::BattleBases);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::BattleBaseChargePointRates);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::BattleBaseMaxPointRates);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::BattleStrategyAttack);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::BattleStrategyCharge);
