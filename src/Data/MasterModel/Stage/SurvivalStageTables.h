/*
 * Describes survival stages, their enemies and their lineups as table rows tied together by
 * StageMode. A lineup is keyed by its StageMode; that value and a StageId form a stage's key, and
 * enemy rows carry the same pair to name the stage they belong to. Each row type names its columns
 * in Fields(), while stage rows also answer the general StagesRow questions from those columns or
 * with fixed values. The static lookups take the same ids, stage first and mode second.
 */
#pragma once
// The survival stages, grouped into lineups by stage mode, with their enemies.
// Downloaded master tables.

#include "src/Data/MasterModel/Lookup/RowLookup.h"
#include "src/Data/MasterModel/Stage/IStages.h"
#include "src/Data/MasterModel/Stage/StageEnemyFields.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// ---- SurvivalStages ---------------------------------------------------------

// One survival stage. As IStages it costs nothing and has no challenge limit; it
// offers neither a chapter nor a stage name (both throw
// Engine::NotImplementedException).
class SurvivalStagesData final : public StagesRow, public App::IHavePrimaryKey<App::TupleKey<int, int>> {
public:
    // (StageId, StageMode)
    using Key = App::TupleKey<int, int>;

    // A plain column that takes no part in the primary key; a stage is identified by StageId and
    // StageMode together.
    int Id = 0;
    int StageId = 0;
    int StageMode = 0;
    int MaxWave = 0;
    // Shared by the WaveSettings rows of this stage's waves, 1 to MaxWave.
    int WaveGroupId = 0;
    MasterModel::VictoryCondition VictoryCondition{};
    int OverLineDistance = 0;
    int FirstRewardGroupId = 0;
    int MainRewardSettingId = 0;
    int SubRewardSettingId = 0;
    std::string BattleBgName;
    std::string BattleBgmName;
    std::string BossBattleBgmName;
    int LimitTime = 0;

    // The result is a reference, so the key has to live in the row's _uniqueKey instead of a
    // temporary. The stage comes first: stage 3 in mode 2 has the key (3, 2), not (2, 3).
    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(StageId, StageMode); });
    }

    int MainRewardId() const override { return MainRewardSettingId; }
    int FirstRewardId() const override { return FirstRewardGroupId; }
    const std::string& StageBgName() const override { return BattleBgName; }
    std::string StageName() const override;

    // Not part of the overridden interface; it has to agree with ViewStageCost(), which gives the
    // same 0.
    int GetCost() const { return 0; }
    // "ステージ{StageId}".
    std::string GetStageName() const;
    // "stage_{StageId}".
    std::string GetUniqueKeyName() const;

    // A new column needs an entry here as well as a member. _uniqueKey is left out because it is
    // derived from StageId and StageMode.
    static constexpr auto Fields() {
        using D = SurvivalStagesData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"StageId", &D::StageId}, App::Field{"StageMode", &D::StageMode},
            App::Field{"MaxWave", &D::MaxWave}, App::Field{"WaveGroupId", &D::WaveGroupId},
            App::Field{"VictoryCondition", &D::VictoryCondition}, App::Field{"OverLineDistance", &D::OverLineDistance},
            App::Field{"FirstRewardGroupId", &D::FirstRewardGroupId},
            App::Field{"MainRewardSettingId", &D::MainRewardSettingId},
            App::Field{"SubRewardSettingId", &D::SubRewardSettingId}, App::Field{"BattleBgName", &D::BattleBgName},
            App::Field{"BattleBgmName", &D::BattleBgmName}, App::Field{"BossBattleBgmName", &D::BossBattleBgmName},
            App::Field{"LimitTime", &D::LimitTime});
    }

protected:
    // The row has no chapter column to answer from, so code handling stages of several kinds must
    // not ask a survival stage for its chapter.
    int ViewChapterId() const override;
    int ViewStageId() const override { return StageId; }
    int ViewStageCost() const override { return 0; }
    int ViewChallengeLimit() const override { return 0; }

private:
    App::KeptKey<int, int> _uniqueKey;
};

class SurvivalStages final : public App::AbstractMaster<SurvivalStages, SurvivalStagesData, SurvivalStagesData::Key> {
public:
    std::string GetTableName() const override { return "SurvivalStages"; }

    // Both parameters are int, so swapped arguments still compile and name another stage.
    // Stages::Get also needs a chapter between the two.
    static RowLookup::RowPtr<Data> Get(int stageId, int stageMode);
};

// ---- SurvivalStageEnemies ---------------------------------------------------

struct SurvivalStageEnemiesData final : StageEnemyFields, App::IHavePrimaryKey<int> {
    // The key of the row, since several enemies can share one StageId and StageMode.
    int Id = 0;
    int StageId = 0;
    int StageMode = 0;
    int MemberId = 0;

    int GetPrimaryKey() const override { return Id; }
    // The row's own columns come first, then those inherited from StageEnemyFields.
    // StageEnemiesData joins the same tail, so changing it affects story enemies too.
    static constexpr auto Fields() {
        using D = SurvivalStageEnemiesData;
        return App::JoinFields(App::FieldList(App::Field{"Id", &D::Id}, App::Field{"StageId", &D::StageId},
                                              App::Field{"StageMode", &D::StageMode},
                                              App::Field{"MemberId", &D::MemberId}),
                               StageEnemyFields::TailFields());
    }
};

class SurvivalStageEnemies final : public App::AbstractMaster<SurvivalStageEnemies, SurvivalStageEnemiesData, int> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.SurvivalStageEnemies";
    std::string GetTableName() const override { return "SurvivalStageEnemies"; }

    // Returns a list because the pair names a stage, not a single enemy row.
    static RowLookup::RowPtrList<Data> GetDataList(int iStageId, int iStageMode);
};

// ---- SurvivalLineups --------------------------------------------------------

// One survival lineup (a stage mode); the survival screen shows one entry per row
// in table order.
struct SurvivalLineupsData final : App::IHavePrimaryKey<int> {
    // The primary key, so a mode has one lineup; the stages in it are those whose StageMode holds
    // the same value.
    int StageMode = 0;
    std::string Name; // the lineup's display name
    int Priority = 0;
    int UnlockSettingId = 0; // the UnlockSettings row that unlocks the lineup

    int GetPrimaryKey() const override { return StageMode; }

    // What the lineup's button says while it is locked:
    // "第{ChapterId}章 その{StageId}クリアで解放" of its UnlockSettings row (0 and 0
    // when that row is missing).
    std::string GetUnlockText() const;

    static constexpr auto Fields() {
        using D = SurvivalLineupsData;
        return App::FieldList(App::Field{"StageMode", &D::StageMode}, App::Field{"Name", &D::Name},
                              App::Field{"Priority", &D::Priority}, App::Field{"UnlockSettingId", &D::UnlockSettingId});
    }
};

class SurvivalLineups final : public App::AbstractMaster<SurvivalLineups, SurvivalLineupsData, int> {
public:
    std::string GetTableName() const override { return "SurvivalLineups"; }

    static RowLookup::RowPtr<Data> Get(int iStageMode);
};

} // namespace Quarn::Domain::MasterModel

// These lines stand outside the namespace, hence the fully qualified names.
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SurvivalStages);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SurvivalStageEnemies);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::SurvivalLineups);
