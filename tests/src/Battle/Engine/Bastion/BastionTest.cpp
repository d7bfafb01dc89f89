// The Bastion model: one hit point per hit whatever the damage, the order of
// its streams, death at the third hit, and the walk judgement against the
// front-most ally.

#include "src/Battle/Engine/Bastion/Bastion.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using AppBattle::Bastion;

// What the Bastion's streams told, in order.
struct Journal {
    explicit Journal(const Bastion& bastion)
        : damage(bastion.OnDamage().Subscribe([this] { entries.push_back("damage"); })),
          dead(bastion.OnDead().Subscribe([this] { entries.push_back("dead"); })),
          state(bastion.OnChangeState().Subscribe(
              [this](const UnitState& s) { entries.push_back(std::string(UnitStateName(s))); })) {}

    std::vector<std::string> entries;
    Rx::Disposable damage;
    Rx::Disposable dead;
    Rx::Disposable state;
};

TEST(BastionTest, EachHitCostsOneHitPointAndTheThirdKills) {
    Bastion bastion;
    EXPECT_EQ(bastion.NowHp(), 3);
    EXPECT_EQ(bastion.MaxHp(), 3);
    Journal journal(bastion);

    bastion.Damage();
    EXPECT_EQ(bastion.NowHp(), 2);
    EXPECT_EQ(bastion.UnitState(), UnitState::STATE_KNOCK_BACK);
    bastion.Damage();
    EXPECT_EQ(bastion.NowHp(), 1) << "the pinch";
    bastion.Damage();
    EXPECT_EQ(bastion.NowHp(), 0);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"damage", "STATE_KNOCK_BACK", "damage", "STATE_KNOCK_BACK",
                                                         "damage", "STATE_KNOCK_BACK", "dead"}));

    // A hit after death stays at none and tells the death again.
    journal.entries.clear();
    bastion.Damage();
    EXPECT_EQ(bastion.NowHp(), 0);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"damage", "STATE_KNOCK_BACK", "dead"}));
}

TEST(BastionTest, WalksWhileMarchingOrWhenTheFrontAllyIsFarAhead) {
    struct Case {
        float front;
        bool marching;
        UnitState expected;
    };
    const float noAlly = std::numeric_limits<float>::lowest();
    // The Bastion stands at x = -500.
    const std::vector<Case> cases = {
        {200.0f, false, UnitState::STATE_WAIT}, // exactly 700 ahead
        {200.5f, false, UnitState::STATE_WALK}, // a little more
        {-100.0f, true, UnitState::STATE_WALK}, // marching between waves
        {noAlly, false, UnitState::STATE_WAIT}, // no ally on the lane
        {noAlly, true, UnitState::STATE_WALK},
    };
    for (const auto& c : cases) {
        int judged = 0;
        Bastion bastion(
            [&] {
                ++judged;
                return c.front;
            },
            [] { return -500.0f; });
        Journal journal(bastion);
        bastion.TryWalk(c.marching);
        bastion.TryWalk(c.marching);
        EXPECT_EQ(bastion.UnitState(), c.expected) << c.front << " " << c.marching;
        EXPECT_EQ(judged, 2) << "judged on every call, marching or not";
        const std::string name(UnitStateName(c.expected));
        EXPECT_EQ(journal.entries, (std::vector<std::string>{name, name})) << "published on every call";
    }
}

TEST(BastionTest, KnockedBackOrStiffenedItNeitherWalksNorWaits) {
    Bastion bastion([] { return 5000.0f; }, [] { return 0.0f; });
    for (const UnitState state : {UnitState::STATE_KNOCK_BACK, UnitState::STATE_KNOCK_BACK_STIFFEN}) {
        bastion.ChangeUnitState(state);
        Journal journal(bastion);
        bastion.TryWalk(true);
        EXPECT_EQ(bastion.UnitState(), state);
        EXPECT_TRUE(journal.entries.empty());
    }
    // Back from the stiffening, the next frame's judgement moves it on.
    bastion.ChangeUnitState(UnitState::STATE_WAIT);
    bastion.TryWalk(false);
    EXPECT_EQ(bastion.UnitState(), UnitState::STATE_WALK);

    // Without position sources it never walks on its own.
    Bastion alone;
    alone.TryWalk(false);
    EXPECT_EQ(alone.UnitState(), UnitState::STATE_WAIT);
}

} // namespace
