#pragma once
// The special stages: a currency stage in levels, with its enemies and the paid
// resets of its challenge count. Downloaded master tables.

#include "src/Data/MasterModel/Lookup/RowLookup.h"
#include "src/Data/MasterModel/Stage/IStages.h"
#include "src/Data/MasterModel/Stage/StageEnemyFields.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include "src/Data/Master/Base/AbstractMaster.h"

#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- SpecialStages ----------------------------------------------------------

// One level of the special stage. As IStages its chapter is always 1 and its name
// "貨幣 Lv.{StageId}".
class SpecialStagesData final : public StagesRow, public App::IHavePrimaryKey<int> {
public:
    int Id = 0;
    int StageId = 0; // the level
    int MaxWave = 0;
    int WaveGroupId = 0;
    MasterModel::VictoryCondition VictoryCondition{};
    int OverLineDistance = 0;
    int StageCost = 0; // stamina
    int FirstRewardGroupId = 0;
    int MainRewardSettingId = 0;
    int SubRewardSettingId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;
    int ChallengeLimit = 0;

    int GetPrimaryKey() const override { return StageId; }

    int MainRewardId() const override { return MainRewardSettingId; }
    int FirstRewardId() const override { return FirstRewardGroupId; }
    const std::string& StageBgName() const override { return BattleBgName; }
    std::string StageName() const override;

    int GetCost() const { return StageCost; }
    // "ステージ{StageId}".
    std::string GetStageName() const;
    // "stage_{StageId}".
    std::string GetUniqueKeyName() const;

    static constexpr auto Fields() {
        using D = SpecialStagesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"StageId", &D::StageId}, App::Field{"MaxWave", &D::MaxWave},
            App::Field{"WaveGroupId", &D::WaveGroupId}, App::Field{"VictoryCondition", &D::VictoryCondition},
            App::Field{"OverLineDistance", &D::OverLineDistance}, App::Field{"StageCost", &D::StageCost},
            App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &D::SubRewardSettingId}, App::Field{"BattleBgName", &D::BattleBgName},
            App::Field{"BattleBgmName", &D::BattleBgmName}, App::Field{"BossBattleBgmName", &D::BossBattleBgmName},
            App::Field{"LimitTime", &D::LimitTime}, App::Field{"ChallengeLimit", &D::ChallengeLimit});
    }

protected:
    int ViewChapterId() const override { return 1; }
    int ViewStageId() const override { return StageId; }
    int ViewStageCost() const override { return StageCost; }
    int ViewChallengeLimit() const override { return ChallengeLimit; }
};

class SpecialStages final : public App::AbstractMaster<SpecialStages, SpecialStagesData, int> {
public:
    std::string GetTableName() const override { return "SpecialStages"; }

    static RowLookup::RowPtr<Data> Get(int iStageId);
    // The level after iStageId; the highest level leads to itself; null when
    // neither exists.
    static RowLookup::RowPtr<Data> GetNextStageData(int iStageId);
};

// ---- SpecialStageEnemies ----------------------------------------------------

struct SpecialStageEnemiesData final : StageEnemyFields, App::IHavePrimaryKey<int> {
    int Id = 0;
    int StageId = 0;
    int MemberId = 0;

    int GetPrimaryKey() const override { return Id; }
    static constexpr auto Fields() {
        using D = SpecialStageEnemiesData;
        return App::JoinFields(App::FieldList(App::Field{"Id", &D::Id}, App::Field{"StageId", &D::StageId},
                                              App::Field{"MemberId", &D::MemberId}),
                               StageEnemyFields::TailFields());
    }
};

class SpecialStageEnemies final : public App::AbstractMaster<SpecialStageEnemies, SpecialStageEnemiesData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.SpecialStageEnemies";
    std::string GetTableName() const override { return "SpecialStageEnemies"; }

    static RowLookup::RowPtrList<Data> GetDataList(int iStageId);
};

// ---- SpecialStageResetSettings ----------------------------------------------

// One paid reset of the special stage's challenge count. The number of rows is the
// number of resets allowed.
struct SpecialStageResetSettingsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int Step = 0;    // the number of the reset, from 1
    int UseCost = 0; // its paid-currency price

    int GetPrimaryKey() const override { return Step; }
    static constexpr auto Fields() {
        using D = SpecialStageResetSettingsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"Step", &D::Step},
                              App::Field{"UseCost", &D::UseCost});
    }
};

class SpecialStageResetSettings final
    : public App::AbstractMaster<SpecialStageResetSettings, SpecialStageResetSettingsData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.SpecialStageResetSettings";
    // The steps that price a reset.
    static constexpr int MinStep = 1;
    static constexpr int MaxStep = 40;

    std::string GetTableName() const override { return "SpecialStageResetSettings"; }

    static RowLookup::RowPtr<Data> Get(int iStep);
    // The row that prices the next reset after `resetCount` resets: step
    // resetCount + 1, held to MinStep .. MaxStep; null when that step has no row.
    static RowLookup::RowPtr<Data> GetNextReset(int resetCount);
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SpecialStages);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SpecialStageEnemies);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SpecialStageResetSettings);
