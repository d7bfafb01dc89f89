#pragma once
// The story quest's master tables: chapters, stages in three stage modes, the
// enemies of each stage, first-clear and drop rewards, the story scenes around a
// stage and the screen effects of waves.
//
// Stage modes are 1 normal, 2 hard, 3 very hard. Every table is a downloaded
// master table with one shared instance (GetInstance()), filled by the master
// data loader and only read elsewhere. Lookups scan the rows in table order and
// the first match wins.

#include "src/Data/MasterModel/Lookup/RowLookup.h"
#include "src/Data/MasterModel/Stage/IStages.h"
#include "src/Data/MasterModel/Stage/StageEnemyFields.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <array>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- Chapters ---------------------------------------------------------------

struct ChaptersData final : App::IHavePrimaryKey<int> {
    int ChapterId = 0;
    std::string Name; // the chapter's display name

    int GetPrimaryKey() const override { return ChapterId; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChapterId", &ChaptersData::ChapterId},
                              App::Field{"Name", &ChaptersData::Name});
    }
};

class Chapters final : public App::AbstractMaster<Chapters, ChaptersData, int> {
public:
    std::string GetTableName() const override { return "Chapters"; }
};

// ---- Stages -----------------------------------------------------------------

// One story stage in one stage mode.
class StagesData final : public StagesRow, public App::IHavePrimaryKey<App::TupleKey<int, int, int>> {
public:
    // (ChapterId, StageId, StageMode)
    using Key = App::TupleKey<int, int, int>;

    int Id = 0;
    int StageId = 0; // number of the stage within its chapter, from 1
    int ChapterId = 0;
    int StageMode = 0; // 1 to 3
    int MaxWave = 0;
    int WaveGroupId = 0; // the wave group in WaveSettings
    MasterModel::VictoryCondition VictoryCondition{};
    int OverLineDistance = 0;
    int StageCost = 0;           // stamina
    int FirstRewardGroupId = 0;  // StageFirstRewardGroups; 0 for none
    int MainRewardSettingId = 0; // StageMainRewardSettings; 0 for none
    int SubRewardSettingId = 0;
    int StageRewardId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;
    int ChallengeLimit = 0;      // challenges before the count has to be reset
    int ChallengeResetLimit = 0; // resets of the challenge count allowed
    int ResetCostDiamond = 0;    // paid-currency price of a reset

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(ChapterId, StageId, StageMode); });
    }

    int MainRewardId() const override { return MainRewardSettingId; }
    int FirstRewardId() const override { return FirstRewardGroupId; }
    const std::string& StageBgName() const override { return BattleBgName; }
    // "第{ChapterId}章 その{StageId} ({mode})": NORMAL, HARD or VERY HARD, and the
    // empty text for any other mode.
    std::string StageName() const override;

    int GetCost() const { return StageCost; }
    // "stage_{ChapterId}_{StageId}" of the key.
    std::string GetUniqueKeyName() const;

    static constexpr auto Fields() {
        using D = StagesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"StageId", &D::StageId}, App::Field{"ChapterId", &D::ChapterId},
            App::Field{"StageMode", &D::StageMode}, App::Field{"MaxWave", &D::MaxWave},
            App::Field{"WaveGroupId", &D::WaveGroupId}, App::Field{"VictoryCondition", &D::VictoryCondition},
            App::Field{"OverLineDistance", &D::OverLineDistance}, App::Field{"StageCost", &D::StageCost},
            App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &D::SubRewardSettingId}, App::Field{"StageRewardId", &D::StageRewardId},
            App::Field{"BattleBgName", &D::BattleBgName}, App::Field{"BattleBgmName", &D::BattleBgmName},
            App::Field{"BossBattleBgmName", &D::BossBattleBgmName}, App::Field{"LimitTime", &D::LimitTime},
            App::Field{"ChallengeLimit", &D::ChallengeLimit},
            App::Field{"ChallengeResetLimit", &D::ChallengeResetLimit},
            App::Field{"ResetCostDiamond", &D::ResetCostDiamond});
    }

protected:
    int ViewChapterId() const override { return ChapterId; }
    int ViewStageId() const override { return StageId; }
    int ViewStageCost() const override { return StageCost; }
    int ViewChallengeLimit() const override { return ChallengeLimit; }

private:
    App::KeptKey<int, int, int> _uniqueKey;
};

class Stages final : public App::AbstractMaster<Stages, StagesData, StagesData::Key> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.Stages";
    std::string GetTableName() const override { return "Stages"; }

    // The stage (iChapterId, iStageId, iStageMode); null when there is none.
    // The stage comes first, the chapter second.
    static RowLookup::RowPtr<Data> Get(int iStageId, int iChapterId, int iStageMode);

    // The stage after (chapter, stage, mode): stage + 1 of the same chapter and
    // mode; else, when the next chapter has stages in that mode, its stage 1 (null
    // when it has no stage 1); else, at the end of the story, the stage itself
    // (null when it does not exist), after the log line "これ以上ストーリーは無いよ！".
    static RowLookup::RowPtr<Data> GetNextStageData(int iChapterId, int iStageId, int iStageMode);
};

// ---- StageEnemies -----------------------------------------------------------

// One enemy entry of a story stage; the battle set-up copies it into the battle.
struct StageEnemiesData final : StageEnemyFields, App::IHavePrimaryKey<int> {
    int Id = 0;
    int ChapterId = 0;
    int StageId = 0;
    int StageMode = 0;

    int GetPrimaryKey() const override { return Id; }
    static constexpr auto Fields() {
        using D = StageEnemiesData;
        return App::JoinFields(App::FieldList(App::Field{"Id", &D::Id}, App::Field{"ChapterId", &D::ChapterId},
                                              App::Field{"StageId", &D::StageId},
                                              App::Field{"StageMode", &D::StageMode}),
                               StageEnemyFields::TailFields());
    }
};

class StageEnemies final : public App::AbstractMaster<StageEnemies, StageEnemiesData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.StageEnemies";
    std::string GetTableName() const override { return "StageEnemies"; }

    // Every enemy of the stage, in table order (the order of the download).
    static RowLookup::RowPtrList<Data> GetDataList(int iChapterId, int iStageId, int iStageMode);
};

// ---- StageFirstRewardGroups -------------------------------------------------

// One item of a first-clear reward group.
struct StageFirstRewardGroupsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int FirstRewardGroupId = 0;
    int ItemType = 0; // an ItemType value
    int ItemId = 0;
    int Amount = 0;

    int GetPrimaryKey() const override { return Id; }
    static constexpr auto Fields() {
        using D = StageFirstRewardGroupsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
                              App::Field{"ItemType", &D::ItemType}, App::Field{"ItemId", &D::ItemId},
                              App::Field{"Amount", &D::Amount});
    }
};

class StageFirstRewardGroups final
    : public App::AbstractMaster<StageFirstRewardGroups, StageFirstRewardGroupsData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.StageFirstRewardGroups";
    std::string GetTableName() const override { return "StageFirstRewardGroups"; }

    // Every item of the group, in table order.
    static RowLookup::RowPtrList<Data> GetDataList(int iFirstRewardGroupId);
};

// ---- StageMainRewardSettings ------------------------------------------------

// The main drop list of a stage: five reward slots, a reward id of 0 being an
// empty slot. The server decides the drops; the client shows the list.
struct StageMainRewardSettingsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int MainRewardSettingId = 0;
    int RewardId1 = 0;
    int DropProbability1 = 0;
    int RewardId2 = 0;
    int DropProbability2 = 0;
    int RewardId3 = 0;
    int DropProbability3 = 0;
    int RewardId4 = 0;
    int DropProbability4 = 0;
    int RewardId5 = 0;
    int DropProbability5 = 0;

    int GetPrimaryKey() const override { return MainRewardSettingId; }
    // RewardId1 .. RewardId5.
    std::array<int, 5> GetRewardIds() const { return {RewardId1, RewardId2, RewardId3, RewardId4, RewardId5}; }

    static constexpr auto Fields() {
        using D = StageMainRewardSettingsData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"RewardId1", &D::RewardId1}, App::Field{"DropProbability1", &D::DropProbability1},
            App::Field{"RewardId2", &D::RewardId2}, App::Field{"DropProbability2", &D::DropProbability2},
            App::Field{"RewardId3", &D::RewardId3}, App::Field{"DropProbability3", &D::DropProbability3},
            App::Field{"RewardId4", &D::RewardId4}, App::Field{"DropProbability4", &D::DropProbability4},
            App::Field{"RewardId5", &D::RewardId5}, App::Field{"DropProbability5", &D::DropProbability5});
    }
};

class StageMainRewardSettings final
    : public App::AbstractMaster<StageMainRewardSettings, StageMainRewardSettingsData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.StageMainRewardSettings";
    std::string GetTableName() const override { return "StageMainRewardSettings"; }
};

// ---- StageMainRewards -------------------------------------------------------

// One droppable reward.
struct StageMainRewardsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int RewardId = 0;
    int ItemType = 0; // an ItemType value
    int ItemId = 0;
    int Amount = 0;

    int GetPrimaryKey() const override { return RewardId; }
    static constexpr auto Fields() {
        using D = StageMainRewardsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"RewardId", &D::RewardId},
                              App::Field{"ItemType", &D::ItemType}, App::Field{"ItemId", &D::ItemId},
                              App::Field{"Amount", &D::Amount});
    }
};

class StageMainRewards final : public App::AbstractMaster<StageMainRewards, StageMainRewardsData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.StageMainRewards";
    std::string GetTableName() const override { return "StageMainRewards"; }

    // The drop list shown for a stage: the rewards of the five slots of its
    // StageMainRewardSettings row, in slot order. A slot whose reward id is 0 is
    // an empty slot (a null entry); a reward id without a row here is left out.
    // Empty when the setting has no row.
    static RowLookup::RowPtrList<Data> GetDropList(int iMainRewardSettingId);
};

// ---- StageSubRewardGroups ---------------------------------------------------

struct StageSubRewardGroupsData final : App::IHavePrimaryKey<int> {
    int SubRewardGroupId = 0;
    int ItemType = 0;
    int ItemId = 0;
    int Amount = 0;

    int GetPrimaryKey() const override { return SubRewardGroupId; }
    static constexpr auto Fields() {
        using D = StageSubRewardGroupsData;
        return App::FieldList(App::Field{"SubRewardGroupId", &D::SubRewardGroupId},
                              App::Field{"ItemType", &D::ItemType}, App::Field{"ItemId", &D::ItemId},
                              App::Field{"Amount", &D::Amount});
    }
};

class StageSubRewardGroups final : public App::AbstractMaster<StageSubRewardGroups, StageSubRewardGroupsData, int> {
public:
    std::string GetTableName() const override { return "StageSubRewardGroups"; }
};

// ---- StageScenarioSettings --------------------------------------------------

// One story scene of a stage.
struct StageScenarioSettingsData final : App::IHavePrimaryKey<int> {
    int ScenarioId = 0;
    int ChapterId = 0;
    int StageId = 0;
    int StageMode = 0;
    int ScenarioType = 0;    // an eScenarioType value
    std::string ScenarioKey; // the scene's key for the scenario player
    std::string ScenarioTitle;

    int GetPrimaryKey() const override { return ScenarioId; }
    static constexpr auto Fields() {
        using D = StageScenarioSettingsData;
        return App::FieldList(App::Field{"ScenarioId", &D::ScenarioId}, App::Field{"ChapterId", &D::ChapterId},
                              App::Field{"StageId", &D::StageId}, App::Field{"StageMode", &D::StageMode},
                              App::Field{"ScenarioType", &D::ScenarioType}, App::Field{"ScenarioKey", &D::ScenarioKey},
                              App::Field{"ScenarioTitle", &D::ScenarioTitle});
    }
};

class StageScenarioSettings final : public App::AbstractMaster<StageScenarioSettings, StageScenarioSettingsData, int> {
public:
    std::string GetTableName() const override { return "StageScenarioSettings"; }

    // Every scene of the stage, in table order.
    RowLookup::RowPtrList<Data> GetDataList(int iChapterId, int iStageId, int iStageMode) const;
};

// ---- WaveSettings -----------------------------------------------------------

// One wave of a wave group. Every kind of stage (story, special, survival, event,
// event boss) names its group by WaveGroupId and has a row for each of its waves,
// 1 to MaxWave; a group without rows shows no screen effect at all.
struct WaveSettingsData final : App::IHavePrimaryKey<App::TupleKey<int, int>> {
    // (WaveGroupId, Wave)
    using Key = App::TupleKey<int, int>;

    int WaveGroupId = 0;
    int Wave = 0;
    // The screen effect shown in that wave, numbered from 1; 0, or a number
    // beyond the available effects, for none.
    int ScreenEffect = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(WaveGroupId, Wave); });
    }
    static constexpr auto Fields() {
        using D = WaveSettingsData;
        return App::FieldList(App::Field{"WaveGroupId", &D::WaveGroupId}, App::Field{"Wave", &D::Wave},
                              App::Field{"ScreenEffect", &D::ScreenEffect});
    }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class WaveSettings final : public App::AbstractMaster<WaveSettings, WaveSettingsData, WaveSettingsData::Key> {
public:
    std::string GetTableName() const override { return "WaveSettings"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Chapters);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::Stages);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageEnemies);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageFirstRewardGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageMainRewardSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageMainRewards);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageSubRewardGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StageScenarioSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::WaveSettings);
