/*
 * Checks how a battle's victory conditions are vetted before use. ConditionsValidator takes a
 * pointer to a condition list and answers with a list of reasons, empty when the list is
 * acceptable, and VictoryConditionBuilder::Validate turns such a reason into an exception with the
 * same text. A second test builds conditions for a side they do not suit, which logs an error at
 * construction and leaves them unjudged however the tick subject fires.
 */
#include "src/Battle/Engine/Judge/VictoryConditions/Validation/ConditionsValidator.h"

#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionBuilder.h"
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionKinds.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

namespace {

using namespace AppBattle::VictoryConditions;
using Validation::ConditionsValidator;

TEST(ConditionsValidatorTest, AMissingOrEmptyListAndTwoOfOneClassAreRefused) {
    Rx::Subject<Rx::Unit> ticks;
    const auto line = std::make_shared<VictoryConditionOverLine>(ticks, true);
    // A separate instance of the same class as `line`, so the duplicate is found by class and not
    // by pointer.
    const auto otherLine = std::make_shared<VictoryConditionOverLine>(ticks, true);
    const auto assault = std::make_shared<VictoryConditionAssault>(ticks, true);
    const std::vector<std::shared_ptr<IVictoryCondition>> empty, sound{line, assault},
        duplicates{line, assault, otherLine};

    EXPECT_EQ(ConditionsValidator(nullptr).Validate().size(), 1u);
    const auto emptyReasons = ConditionsValidator(&empty).Validate();
    ASSERT_EQ(emptyReasons.size(), 1u);
    EXPECT_EQ(emptyReasons[0].ToString(), "Empty : 勝利・敗北条件が設定されていません。");
    EXPECT_TRUE(ConditionsValidator(&sound).Validate().empty());
    const auto duplicateReasons = ConditionsValidator(&duplicates).Validate();
    ASSERT_EQ(duplicateReasons.size(), 1u);
    EXPECT_EQ(duplicateReasons[0].ToString(), "Duplicates : 重複した勝利・敗北条件が設定されています。");

    try {
        VictoryConditionBuilder::Validate(&duplicates);
        FAIL() << "no exception";
    } catch (const Engine::Exception& error) {
        EXPECT_STREQ(error.what(), "Duplicates : 重複した勝利・敗北条件が設定されています。");
    }
}

TEST(ConditionsValidatorTest, ConditionsBuiltForTheWrongSideSayItAndAreNeverMet) {
    TestSupport::LogCapture log;
    Rx::Subject<Rx::Unit> ticks;
    // The log capture has to exist before these two lines, because the constructors themselves
    // write the errors checked next.
    const VictoryConditionOverLine enemyLine(ticks, false);
    const VictoryConditionBastionAssault allyBastion(ticks, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "敵の勝利条件としては設定出来ません！！"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "プレイヤーの勝利条件としては設定出来ません！！"));
    ticks.OnNext(Rx::Unit{});
    EXPECT_FALSE(enemyLine.IsJudged());
    EXPECT_FALSE(allyBastion.IsJudged());
}

} // namespace
