// Enemies built by the unit data factory, as the battle's enemy loading asks for
// them: an enemy master row at a level.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Supporter/EnemyData.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Quarn::Domain::Chara;
using Quarn::Domain::MasterModel::UnitEnemies;

class EnemyUnitTest : public SampleWorld::SampleWorldTest {
protected:
    TestSupport::LogCapture log;
};

TEST_F(EnemyUnitTest, TheFactoryBuildsANewEnemyOfTheRowAtTheLevel) {
    const auto row = UnitEnemies::Get(20001001); // the sample slime
    ASSERT_TRUE(row);
    const auto enemy = UnitDataFactory::GetEnemyUnit(row, 10);
    ASSERT_TRUE(enemy);
    ASSERT_NE(dynamic_cast<const EnemyData*>(enemy.get()), nullptr);
    EXPECT_TRUE(enemy->IsEnemy());
    EXPECT_FALSE(enemy->IsAlly());
    EXPECT_EQ(enemy->Level(), 10);
    EXPECT_EQ(enemy->UnitId(), 20001001);
    EXPECT_EQ(enemy->Name(), "スライム");
    // 300 + floor(12.5 × 10) and 50 + floor(2.5 × 10): the level itself scales.
    EXPECT_EQ(enemy->MaxHp(), 425);
    EXPECT_FLOAT_EQ(enemy->Attack(), 75.0f);

    // Each call builds its own object, at its own level.
    const auto other = UnitDataFactory::GetEnemyUnit(row, 1);
    EXPECT_NE(other.get(), enemy.get());
    EXPECT_EQ(other->Level(), 1);
    EXPECT_EQ(enemy->Level(), 10);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(EnemyUnitTest, WithoutARowTheEnemyIsEmptyAndLogged) {
    const auto enemy = UnitDataFactory::GetEnemyUnit(nullptr, 5);
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->IsEnemy());
    EXPECT_EQ(enemy->UnitId(), 0);
    EXPECT_EQ(enemy->MaxHp(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

} // namespace
