/*
 * Checks that the play mode switches are read from the stored preferences and written back, and
 * that the stage limit comes from the stage handed over. The switch tests go through one shared
 * config, so stored values must be in place before Instance() or Initialize() reads them.
 */
#include "src/Battle/Engine/Configs/PlayModeConfig.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Battle/Engine/Configs/StageConfig.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "tests/support/BattlePreferences.h"
#include "tests/support/BattleStageFixture.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using AppBattle::Configs::PlayModeConfig;
using Quarn::Application::SaveData::PlayerPrefsUtil;

class PlayModeConfigTest : public ::testing::Test {
protected:
    TestSupport::BattlePreferences preferences;
};

TEST_F(PlayModeConfigTest, ReadsOnlyAOneAsOnAndWritesTheValuesBackWhenMade) {
    PlayerPrefsUtil::SetInt("AUTO_SORTIE_KEY", 1);
    // 2 is neither 0 nor 1, so a plain non-zero check would wrongly turn fast mode on. The
    // strategy key is left unset to cover a missing value.
    PlayerPrefsUtil::SetInt("AUTO_FAST_KEY", 2);
    auto& config = PlayModeConfig::Instance();
    EXPECT_TRUE(config.IsAutoSortie());
    EXPECT_FALSE(config.IsFastMode());
    EXPECT_FALSE(config.IsAutoStrategy());
    // Written back once, as 1 and 0, and saved.
    preferences.Reopen();
    // The -1 default tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_SORTIE_KEY", -1), 1);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_FAST_KEY", -1), 0);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_STRATEGY_KEY", -1), 0);
}

TEST_F(PlayModeConfigTest, AChangedSwitchIsSavedAtOnceAndSurvivesAReopenedStore) {
    auto& config = PlayModeConfig::Instance();
    config.SetIsFastMode(true);
    config.SetIsAutoStrategy(true);
    preferences.Reopen();
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_FAST_KEY"), 1);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_STRATEGY_KEY"), 1);

    // What the deletion of the local user data does: every key goes, and the
    // switches read off again.
    PlayerPrefsUtil::DeleteAll();
    // The config still holds true for both switches from the setters, so only a fresh read can
    // turn them off.
    config.Initialize();
    EXPECT_FALSE(config.IsFastMode());
    EXPECT_FALSE(config.IsAutoStrategy());
    EXPECT_EQ(PlayerPrefsUtil::GetInt("AUTO_FAST_KEY", -1), 0);
}

TEST(StageConfigTest, TheLimitIsTheHandOffStagesLimitTime) {
    // Must run before SetStage, because the throw is expected only while no stage is set.
    EXPECT_THROW(AppBattle::Configs::StageConfig::LimitSeconds(), Engine::NullReferenceException);
    BattleDataController::Instance().SetStage(
        TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, 120),
        TestSupport::MakeEnemies({{1, 0}}), nullptr, nullptr);
    EXPECT_FLOAT_EQ(AppBattle::Configs::StageConfig::LimitSeconds(), 120.0f);
}

} // namespace
