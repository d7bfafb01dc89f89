/*
 * Checks when a Frontline publishes its Positions and how Positions compare, hash and print. The
 * first test builds a Frontline by hand and ticks it through a Subject; the last resolves one from
 * a started battle, changes the registry and steps frames. The first depends on the process-wide
 * BattleDataController still having no stage.
 */
#include "src/Battle/Engine/Frontline/Frontline.h"

#include "tests/support/BattleSceneFixture.h"

#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

namespace {

using AppBattle::Frontline::Positions;

// First in this program, before any test fills the hand-off.
TEST(FrontlineWithoutStageTest, WarnsAndNeverPublishes) {
    ASSERT_EQ(BattleDataController::Instance().Stage(), nullptr) << "must run before the hand-off is filled";
    TestSupport::LogCapture log;
    Rx::Subject<Rx::Unit> ticks;
    AppBattle::Frontline::Frontline frontline(ticks);
    int published = 0;
    auto subscription = frontline.OnPositionUpdate().Subscribe([&](const Positions&) { ++published; });
    ticks.OnNext(Rx::Unit{});
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Stage is Null"));
    EXPECT_EQ(published, 0);
}

TEST(PositionsTest, TextAndHashEquality) {
    EXPECT_EQ((Positions{1334, 12.5f, 0.0f}).ToString(), "(1334,12.5,0)");
    // The raw bits of -0.0f are 0x80000000, which a shift by 2 to the right would not clear. A
    // hash of 5 means that negative zero is hashed as zero, as it must be because the two compare
    // equal.
    EXPECT_EQ((Positions{5, 0.0f, -0.0f}).GetHashCode(), 5);
    // 1.0f is 0x3F800000: shifted left by 2 it wraps to 0xFE000000; right by 2, 0x0FE00000.
    EXPECT_EQ((Positions{0, 1.0f, 0.0f}).GetHashCode(), static_cast<std::int32_t>(0xFE000000u));
    EXPECT_EQ((Positions{0, 0.0f, 1.0f}).GetHashCode(), 0x0FE00000);
    EXPECT_EQ((Positions{0, 1.0f, 0.0f}), (Positions{0, 1.0f, -0.0f}));
    EXPECT_NE((Positions{0, 1.0f, 0.0f}), (Positions{0, 2.0f, 0.0f}));
}

class FrontlineTest : public TestSupport::BattleSceneFixture {};

TEST_F(FrontlineTest, PublishesOnceWhenTheBattleIsReadyAndThenOnlyOnChange) {
    StartBattle(TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, 600));
    const auto frontline = BattleLocator()->Resolve<AppBattle::Frontline::IFrontline>();
    std::vector<std::string> published;
    // Subscribed before the first Step, so that the initial (0,0,0) is caught.
    auto subscription =
        frontline->OnPositionUpdate().Subscribe([&](const Positions& p) { published.push_back(p.ToString()); });
    Step();
    EXPECT_EQ(published, std::vector<std::string>{"(0,0,0)"});
    ToBattleProper();
    // The published 120 is the larger of the allies' first numbers, 120 and 80; their second
    // numbers, 100 and 60, do not appear.
    registry.allies = {{UnitState::STATE_WALK, 120.0f, 100.0f}, {UnitState::STATE_WALK, 80.0f, 60.0f}};
    registry.enemyPlacements = {{UnitState::STATE_WALK, 300.0f, 320.0f}};
    // Five steps over an unchanged registry add one entry, so an equal position is not published
    // again.
    Step(5);
    EXPECT_EQ(published, (std::vector<std::string>{"(0,0,0)", "(0,120,0)"}))
        << "published once on the change; with FieldSize 0 the enemy line stays at 0";
    // Without allies the line falls back from 120 to 0, which counts as a change and is published.
    registry.allies.clear();
    Step();
    EXPECT_EQ(published.back(), "(0,0,0)");
}

} // namespace
