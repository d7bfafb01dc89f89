#pragma once
// The event quest's tables: event stages in stage modes, event boss stages, their
// enemies, and the downloaded story scenes of event stages.
//
// The four stage and enemy tables are filled from the answer of the event lineup
// request each time the event quest screen asks for it (Import(datas) replaces
// their rows); the master data loader never touches them. EventStages and
// EventBossStages are keyed tables without the master table operations.
// EventStageScenarioSettings is a downloaded master table.

#include "src/Data/MasterModel/Lookup/RowLookup.h"
#include "src/Data/MasterModel/Stage/IStages.h"
#include "src/Data/MasterModel/Stage/StageEnemyFields.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/AbstractTable.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <string>

namespace Quarn::Domain::MasterModel {

// ---- EventStageScenarioSettings ---------------------------------------------

struct EventStageScenarioSettingsData final : App::IHavePrimaryKey<int> {
    int ScenarioId = 0;
    int EventId = 0;
    int StageId = 0;
    int StageMode = 0;
    int ScenarioType = 0; // an eScenarioType value
    std::string ScenarioKey;
    std::string ScenarioTitle;

    int GetPrimaryKey() const override { return ScenarioId; }
    static constexpr auto Fields() {
        using D = EventStageScenarioSettingsData;
        return App::FieldList(App::Field{"ScenarioId", &D::ScenarioId}, App::Field{"EventId", &D::EventId},
                              App::Field{"StageId", &D::StageId}, App::Field{"StageMode", &D::StageMode},
                              App::Field{"ScenarioType", &D::ScenarioType}, App::Field{"ScenarioKey", &D::ScenarioKey},
                              App::Field{"ScenarioTitle", &D::ScenarioTitle});
    }
};

class EventStageScenarioSettings final
    : public App::AbstractMaster<EventStageScenarioSettings, EventStageScenarioSettingsData, int> {
public:
    std::string GetTableName() const override { return "EventStageScenarioSettings"; }

    // Every scene of the event stage, in table order.
    RowLookup::RowPtrList<Data> GetDataList(int iEventId, int iStageId, int iStageMode) const;
};

// ---- EventStages ------------------------------------------------------------

// One event stage in one stage mode. As IStages its chapter is the event.
class EventStagesData final : public StagesRow, public App::IHavePrimaryKey<App::TupleKey<int, int, int>> {
public:
    // (EventId, StageId, StageMode)
    using Key = App::TupleKey<int, int, int>;

    int Id = 0;
    int EventId = 0;
    int StageId = 0;
    int StageMode = 0;
    int MaxWave = 0;
    int WaveGroupId = 0;
    MasterModel::VictoryCondition VictoryCondition{};
    int OverLineDistance = 0;
    int StageCost = 0;
    int Coin = 0;
    int FirstRewardGroupId = 0;
    int MainRewardSettingId = 0;
    int SubRewardSettingId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;
    int ChallengeLimit = 0;
    int ChallengeResetLimit = 0;
    int ResetCostDiamond = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(EventId, StageId, StageMode); });
    }

    int MainRewardId() const override { return MainRewardSettingId; }
    int FirstRewardId() const override { return FirstRewardGroupId; }
    const std::string& StageBgName() const override { return BattleBgName; }
    // "イベント{EventId}_ステージ{StageId}".
    std::string StageName() const override;

    // "stage_{EventId}_{StageId}".
    std::string GetUniqueKeyName() const;

    static constexpr auto Fields() {
        using D = EventStagesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"EventId", &D::EventId}, App::Field{"StageId", &D::StageId},
            App::Field{"StageMode", &D::StageMode}, App::Field{"MaxWave", &D::MaxWave},
            App::Field{"WaveGroupId", &D::WaveGroupId}, App::Field{"VictoryCondition", &D::VictoryCondition},
            App::Field{"OverLineDistance", &D::OverLineDistance}, App::Field{"StageCost", &D::StageCost},
            App::Field{"Coin", &D::Coin}, App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &D::SubRewardSettingId}, App::Field{"BattleBgName", &D::BattleBgName},
            App::Field{"BattleBgmName", &D::BattleBgmName}, App::Field{"BossBattleBgmName", &D::BossBattleBgmName},
            App::Field{"LimitTime", &D::LimitTime}, App::Field{"ChallengeLimit", &D::ChallengeLimit},
            App::Field{"ChallengeResetLimit", &D::ChallengeResetLimit},
            App::Field{"ResetCostDiamond", &D::ResetCostDiamond});
    }

protected:
    int ViewChapterId() const override { return EventId; }
    int ViewStageId() const override { return StageId; }
    int ViewStageCost() const override { return StageCost; }
    int ViewChallengeLimit() const override { return ChallengeLimit; }

private:
    App::KeptKey<int, int, int> _uniqueKey;
};

// Import(datas) (the base's Import with its default replace) puts exactly the
// given rows in, in order, repeated keys included.
class EventStages final : public App::AbstractTable<EventStages, EventStagesData, EventStagesData::Key> {
public:
    std::string GetTableName() const override { return "EventStages"; }

    static RowLookup::RowPtr<Data> Get(int iEventId, int iStageId, int iStageMode);
    // The stage after iStageId in the same event and mode; the last stage leads to
    // itself; null when neither exists. There is no step to another event.
    static RowLookup::RowPtr<Data> GetNextStageData(int iEventId, int iStageId, int iStageMode);
    // The event's stages in that mode, in table order.
    static RowLookup::RowPtrList<Data> GetStages(int iEventId, int iStageMode);
};

// ---- EventStageEnemies ------------------------------------------------------

// The key is shared by every enemy of one stage.
struct EventStageEnemiesData final : StageEnemyFields, App::IHavePrimaryKey<App::TupleKey<int, int, int>> {
    // (EventId, StageId, StageMode)
    using Key = App::TupleKey<int, int, int>;

    int Id = 0;
    int EventId = 0;
    int StageId = 0;
    int StageMode = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(EventId, StageId, StageMode); });
    }
    static constexpr auto Fields() {
        using D = EventStageEnemiesData;
        return App::JoinFields(App::FieldList(App::Field{"Id", &D::Id}, App::Field{"EventId", &D::EventId},
                                              App::Field{"StageId", &D::StageId},
                                              App::Field{"StageMode", &D::StageMode}),
                               StageEnemyFields::TailFields());
    }

private:
    App::KeptKey<int, int, int> _uniqueKey;
};

class EventStageEnemies final
    : public App::AbstractMaster<EventStageEnemies, EventStageEnemiesData, EventStageEnemiesData::Key> {
public:
    std::string GetTableName() const override { return "EventStageEnemies"; }

    static RowLookup::RowPtrList<Data> GetDataList(int iEventId, int iStageId, int iStageMode);
};

// ---- EventBossStages --------------------------------------------------------

// One event boss stage. As IStages its chapter is the event and its challenge
// limit 0 (the boss screens read the row's own ChallengeLimit); it offers no
// stage name (throws Engine::NotImplementedException; GetStageName() has it).
class EventBossStagesData final : public StagesRow, public App::IHavePrimaryKey<App::TupleKey<int, int>> {
public:
    // (EventId, StageId)
    using Key = App::TupleKey<int, int>;

    int Id = 0;
    int EventId = 0;
    int StageId = 0;
    int MaxWave = 0;
    int WaveGroupId = 0;
    MasterModel::VictoryCondition VictoryCondition{};
    int OverLineDistance = 0;
    int StageCost = 0;
    int Coin = 0;
    int FirstRewardGroupId = 0;
    int MainRewardSettingId = 0;
    int SubRewardSettingId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;
    int ChallengeLimit = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(EventId, StageId); });
    }

    int MainRewardId() const override { return MainRewardSettingId; }
    int FirstRewardId() const override { return FirstRewardGroupId; }
    const std::string& StageBgName() const override { return BattleBgName; }
    std::string StageName() const override;

    int GetCost() const { return StageCost; }
    // "イベント{EventId}_ステージ{StageId}".
    std::string GetStageName() const;
    // "stage_{EventId}_{StageId}".
    std::string GetUniqueKeyName() const;

    static constexpr auto Fields() {
        using D = EventBossStagesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"EventId", &D::EventId}, App::Field{"StageId", &D::StageId},
            App::Field{"MaxWave", &D::MaxWave}, App::Field{"WaveGroupId", &D::WaveGroupId},
            App::Field{"VictoryCondition", &D::VictoryCondition}, App::Field{"OverLineDistance", &D::OverLineDistance},
            App::Field{"StageCost", &D::StageCost}, App::Field{"Coin", &D::Coin},
            App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &D::SubRewardSettingId}, App::Field{"BattleBgName", &D::BattleBgName},
            App::Field{"BattleBgmName", &D::BattleBgmName}, App::Field{"BossBattleBgmName", &D::BossBattleBgmName},
            App::Field{"LimitTime", &D::LimitTime}, App::Field{"ChallengeLimit", &D::ChallengeLimit});
    }

protected:
    int ViewChapterId() const override { return EventId; }
    int ViewStageId() const override { return StageId; }
    int ViewStageCost() const override { return StageCost; }
    int ViewChallengeLimit() const override { return 0; }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class EventBossStages final
    : public App::AbstractTable<EventBossStages, EventBossStagesData, EventBossStagesData::Key> {
public:
    std::string GetTableName() const override { return "EventBossStages"; }

    static RowLookup::RowPtr<Data> Get(int eventId, int stageId);
};

// ---- EventBossStageEnemies --------------------------------------------------

// The key is shared by every enemy of one boss stage.
struct EventBossStageEnemiesData final : StageEnemyFields, App::IHavePrimaryKey<App::TupleKey<int, int>> {
    // (EventId, StageId)
    using Key = App::TupleKey<int, int>;

    int Id = 0;
    int EventId = 0;
    int StageId = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(EventId, StageId); });
    }
    static constexpr auto Fields() {
        using D = EventBossStageEnemiesData;
        return App::JoinFields(App::FieldList(App::Field{"Id", &D::Id}, App::Field{"EventId", &D::EventId},
                                              App::Field{"StageId", &D::StageId}),
                               StageEnemyFields::TailFields());
    }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class EventBossStageEnemies final
    : public App::AbstractMaster<EventBossStageEnemies, EventBossStageEnemiesData, EventBossStageEnemiesData::Key> {
public:
    std::string GetTableName() const override { return "EventBossStageEnemies"; }

    static RowLookup::RowPtrList<Data> GetDataList(int iEventId, int iStageId);
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EventStageScenarioSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EventStageEnemies);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::EventBossStageEnemies);
QUARN_EXTERN_TABLE(Quarn::Domain::MasterModel::EventStages);
QUARN_EXTERN_TABLE(Quarn::Domain::MasterModel::EventBossStages);
