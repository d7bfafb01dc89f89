// The registry of the units on the lane: the order from the front, the front
// positions and limits of an empty side, the pinch voices, the enemy defence
// line and the removal of the dead.

#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "src/Battle/Engine/Judge/DefenseLine.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Units/UnitBaseSort.h"
#include "src/Battle/Engine/Units/UnitInstancePlacer.h"
#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace LaneTest {
namespace {

using AppBattle::Units::UnitManager;
using Quarn::Domain::MasterModel::VictoryCondition;
using Quarn::Domain::Usecase::AttackType;
using Sound::BattleVoice;

class LaneRegistryTest : public LaneFixture {};

TEST_F(LaneRegistryTest, AlliesAreSortedFrontFirstInEveryGameTimeFrame) {
    StartLane();
    const auto wide = SpawnAlly(1001);
    const auto narrow = SpawnAlly(1003);
    for (const auto& unit : {wide, narrow}) Hold(unit);
    // Listed in spawn order until the next frame sorts them.
    PlaceAt(narrow, 150.0f);
    narrow->SelfRectTransform()->SetSizeDelta({20.0f, 120.0f});
    PlaceAt(wide, 100.0f);
    wide->SelfRectTransform()->SetSizeDelta({80.0f, 120.0f});
    EXPECT_FLOAT_EQ(wide->GetFrontPoint(), 180.0f);
    EXPECT_FLOAT_EQ(narrow->GetFrontPoint(), 170.0f);
    std::swap(const_cast<UnitManager::UnitList&>(Lane()->Allies())[0],
              const_cast<UnitManager::UnitList&>(Lane()->Allies())[1]);
    Step();
    ASSERT_EQ(Lane()->Allies().size(), 2u);
    EXPECT_EQ(Lane()->Allies()[0], wide);
    EXPECT_EQ(Lane()->Allies()[1], narrow);
    EXPECT_EQ(Lane()->GetFrontAlly(), wide);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAlly(), 100.0f);
}

// The edges follow the side of the sheet a unit was last given, and the
// rectangle is found again once a transform that is one takes the place of a
// plain one, and then kept.
TEST_F(LaneRegistryTest, EdgesFollowTheLastSheetsSideAndTheRectangleThatTakesTheTransformsPlace) {
    StartLane();
    const auto unit = SpawnAlly(1001);
    Hold(unit);
    PlaceAt(unit, 100.0f);
    unit->SelfRectTransform()->SetSizeDelta({80.0f, 120.0f});
    EXPECT_FLOAT_EQ(unit->GetFrontPoint(), 180.0f);
    EXPECT_FLOAT_EQ(unit->GetRearPoint(), 100.0f);
    unit->SetData(EnemySheet(50001), unit->Individual());
    EXPECT_FLOAT_EQ(unit->GetFrontPoint(), 100.0f);
    EXPECT_FLOAT_EQ(unit->GetRearPoint(), 180.0f);
    unit->SetData(AllySheet(1001), unit->Individual());
    EXPECT_FLOAT_EQ(unit->GetFrontPoint(), 180.0f);

    const auto plain = Engine::GameObject::Create("Plain");
    const auto base = plain->AddComponent<AppBattle::Units::UnitBase>();
    const auto view = plain->AddComponent<Quarn::View::Chara::ShortRangeUnit>();
    EXPECT_FALSE(base->SelfRectTransform());
    EXPECT_FALSE(view->SelfRectTransform());
    EXPECT_THROW(base->GetFrontPoint(), Engine::NullReferenceException);
    const auto rect = plain->AddComponent<Engine::RectTransform>();
    rect->SetAnchoredPosition({40.0f, 0.0f});
    rect->SetSizeDelta({10.0f, 10.0f});
    EXPECT_EQ(base->SelfRectTransform(), rect);
    EXPECT_EQ(view->SelfRectTransform(), rect);
    EXPECT_FLOAT_EQ(base->GetFrontPoint(), 40.0f) << "no sheet: an enemy's edges";
    EXPECT_FLOAT_EQ(base->GetRearPoint(), 50.0f);
    // The rectangle found is kept: no other takes its place and it does not go
    // on its own.
    EXPECT_THROW(plain->AddComponent<Engine::RectTransform>(), Engine::InvalidOperationException);
    EXPECT_THROW(Engine::Object::Destroy(rect), Engine::InvalidOperationException);
    EXPECT_EQ(view->Rect(), rect.Get());
    EXPECT_FLOAT_EQ(base->GetFrontPoint(), 40.0f);
    Engine::Object::Destroy(plain);
}

TEST_F(LaneRegistryTest, SortingPutsUnitsWithoutAFrontLast) {
    StartLane();
    auto units = std::vector{SpawnEnemy(50001), SpawnEnemy(50001), SpawnEnemy(50001)};
    PlaceAt(units[0], std::numeric_limits<float>::quiet_NaN());
    PlaceAt(units[1], 900.0f);
    PlaceAt(units[2], 400.0f);
    UnitManager::UnitList allies;
    UnitManager::UnitList enemies = units;
    UnitBaseSort(allies, enemies, 0.0f).SortUnitList();
    EXPECT_EQ(enemies, (UnitManager::UnitList{units[2], units[1], units[0]}));
}

TEST_F(LaneRegistryTest, SortingKeepsTiesInOrderAndOrdersAnyStartingOrder) {
    StartLane();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> xs;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {"ties and a unit without a front", {400.0f, nan, 400.0f, 100.0f, 900.0f}, {3, 0, 2, 4, 1}},
        {"reversed", {900.0f, 700.0f, 500.0f, 300.0f, 100.0f}, {4, 3, 2, 1, 0}},
        {"already in order", {100.0f, 200.0f, 300.0f}, {0, 1, 2}},
        {"one", {250.0f}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitManager::UnitList units;
        for (const float x : c.xs) {
            units.push_back(SpawnEnemy(50001));
            PlaceAt(units.back(), x);
        }
        UnitManager::UnitList allies;
        UnitManager::UnitList enemies = units;
        UnitBaseSort sort(allies, enemies, 0.0f);
        // The second sort of a sorted list changes nothing.
        for (int pass = 0; pass < 2; ++pass) {
            sort.SortUnitList();
            UnitManager::UnitList expected;
            for (const int i : c.expected) expected.push_back(units[static_cast<std::size_t>(i)]);
            EXPECT_EQ(enemies, expected);
        }
    }
}

// The edges kept of a list that the sort puts in another order stand for that
// order, each unit with its own rectangle, and the next sort reads them: a unit
// that moves on is put in its place again.
TEST_F(LaneRegistryTest, ASortedListKeepsEachUnitsEdges) {
    StartLane();
    UnitManager::UnitList allies;
    UnitManager::UnitList enemies;
    for (const float x : {100.0f, 300.0f}) {
        allies.push_back(SpawnAlly(1001));
        PlaceAt(allies.back(), x);
    }
    for (const float x : {700.0f, 500.0f, 900.0f}) {
        enemies.push_back(SpawnEnemy(50001));
        PlaceAt(enemies.back(), x);
    }
    const UnitManager::UnitList a = allies;
    const UnitManager::UnitList e = enemies;
    UnitEdges allyEdges;
    UnitEdges enemyEdges;
    UnitBaseSort sort(allies, enemies, 0.0f, &allyEdges, &enemyEdges);
    const auto expectEdges = [](UnitEdges& edges, const UnitManager::UnitList& units) {
        const auto* kept = edges.Of(units);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->size(), units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ((*kept)[i].rect, &units[i]->RectRef()) << i;
            EXPECT_EQ((*kept)[i].isAlly, units[i]->IsAllySide()) << i;
        }
    };
    sort.SortUnitList();
    EXPECT_EQ(allies, (UnitManager::UnitList{a[1], a[0]}));
    EXPECT_EQ(enemies, (UnitManager::UnitList{e[1], e[0], e[2]}));
    expectEdges(allyEdges, allies);
    expectEdges(enemyEdges, enemies);
    PlaceAt(a[0], 500.0f);
    PlaceAt(e[0], 950.0f);
    sort.SortUnitList();
    EXPECT_EQ(allies, (UnitManager::UnitList{a[0], a[1]}));
    EXPECT_EQ(enemies, (UnitManager::UnitList{e[1], e[2], e[0]}));
    expectEdges(allyEdges, allies);
    expectEdges(enemyEdges, enemies);
}

// Lists whose edges are kept are sorted in place with them into the order the
// unit-by-unit sort gives (ties in order, units without a front last), on both
// sides, frame after frame as units move, and the edges follow their units.
TEST_F(LaneRegistryTest, SortingThroughKeptEdgesOrdersAsUnitByUnit) {
    StartLane();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<float>> arrangements{
        {400.0f, nan, 400.0f, 100.0f, 900.0f},
        {900.0f, 700.0f, 500.0f, 300.0f, 100.0f},
        {500.0f, 100.0f, 500.0f, nan, 100.0f, 300.0f, 200.0f},
        {100.0f, 200.0f, 300.0f},
        {250.0f},
        {},
    };
    // A longer list in order but for a unit that goes first, at each of its
    // places in turn, so that the check of the order meets it at each step of
    // its rounds, and one after it that goes back past the unit just ahead of
    // where the first stood, which only that unit's key tells.
    for (std::size_t out = 1; out < 10; ++out) {
        std::vector<float> xs;
        for (int i = 1; i <= 10; ++i) xs.push_back(100.0f * static_cast<float>(i));
        xs[out] = 50.0f;
        if (out + 1 < xs.size()) xs[out + 1] = 100.0f * static_cast<float>(out) - 50.0f;
        arrangements.push_back(xs);
    }
    for (const auto& xs : arrangements) {
        SCOPED_TRACE(::testing::PrintToString(xs));
        UnitManager::UnitList allies;
        UnitManager::UnitList enemies;
        for (const float x : xs) {
            allies.push_back(SpawnAlly(1001));
            PlaceAt(allies.back(), x);
            enemies.push_back(SpawnEnemy(50001));
            PlaceAt(enemies.back(), x);
        }
        UnitManager::UnitList plainAllies = allies;
        UnitManager::UnitList plainEnemies = enemies;
        UnitEdges allyEdges;
        UnitEdges enemyEdges;
        UnitBaseSort kept(allies, enemies, 1000.0f, &allyEdges, &enemyEdges);
        UnitBaseSort plain(plainAllies, plainEnemies, 1000.0f);
        for (int frame = 0; frame < 3; ++frame) {
            kept.SortUnitList();
            plain.SortUnitList();
            EXPECT_EQ(allies, plainAllies) << "frame " << frame;
            EXPECT_EQ(enemies, plainEnemies) << "frame " << frame;
            for (auto* side : {&allies, &enemies}) {
                if (side->empty()) continue;
                const auto* edges = (side == &allies ? allyEdges : enemyEdges).Of(*side);
                ASSERT_NE(edges, nullptr);
                ASSERT_EQ(edges->size(), side->size());
                for (std::size_t i = 0; i < side->size(); ++i) {
                    EXPECT_EQ((*edges)[i].rect, &(*side)[i]->RectRef()) << "frame " << frame << ", place " << i;
                }
            }
            // The last of each list moves to the front of the other end.
            if (!xs.empty()) {
                PlaceAt(allies.back(), 950.0f + static_cast<float>(frame));
                PlaceAt(enemies.back(), 50.0f - static_cast<float>(frame));
            }
        }
    }
}

// The registry's front points and order follow each unit taken off a side and
// each added to it, on both sides, also where one comes as another goes and
// the list keeps its length, between two reads of its kept edges.
TEST_F(LaneRegistryTest, FrontPointsAndOrderFollowUnitsTakenOffAndAdded) {
    StartLane();
    const auto first = SpawnEnemy(50001);
    const auto second = SpawnEnemy(50001);
    const auto ally = SpawnAlly(1001);
    const float allyWidth = ally->GetFrontPoint() - X(ally);
    PlaceAt(first, 300.0f);
    PlaceAt(second, 500.0f);
    PlaceAt(ally, 100.0f);
    const float noEnemy = 10000.0f;
    const float noAlly = -10000.0f;
    EXPECT_FLOAT_EQ(Lane()->MinEnemyFrontPoint(noEnemy), 300.0f);
    EXPECT_FLOAT_EQ(Lane()->MaxAllyFrontPoint(noAlly), 100.0f + allyWidth);

    ASSERT_TRUE(Lane()->RemoveUnit(first));
    const auto third = SpawnEnemy(50001);
    PlaceAt(third, 400.0f);
    EXPECT_FLOAT_EQ(Lane()->MinEnemyFrontPoint(noEnemy), 400.0f);
    ASSERT_TRUE(Lane()->RemoveUnit(ally));
    EXPECT_FLOAT_EQ(Lane()->MaxAllyFrontPoint(noAlly), noAlly);
    const auto other = SpawnAlly(1001);
    PlaceAt(other, 200.0f);
    EXPECT_FLOAT_EQ(Lane()->MaxAllyFrontPoint(noAlly), 200.0f + allyWidth);

    Step();
    EXPECT_EQ(Lane()->Enemies(), (UnitManager::UnitList{third, second}));
    ASSERT_TRUE(Lane()->RemoveUnit(third));
    EXPECT_FLOAT_EQ(Lane()->MinEnemyFrontPoint(noEnemy), X(second));
}

// A layer's drawing order: spawn markers first in the order they came, then the
// rest by name, equal names in the order they came; a layer in order stays.
TEST_F(LaneRegistryTest, ALayerDrawsSpawnMarkersFirstThenByName) {
    StartLane();
    struct Case {
        const char* name;
        std::vector<std::string> children;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {"markers among units", {"B", "EnemyPoint2", "A", "BasePoint", "C", "EnemyPoint1"}, {1, 3, 5, 2, 0, 4}},
        {"equal names keep their order", {"U", "T", "U", "T"}, {1, 3, 0, 2}},
        {"a newcomer at the end", {"A", "B", "D", "C"}, {0, 1, 3, 2}},
        {"a newcomer after its equals", {"A", "B", "B", "C", "B"}, {0, 1, 2, 4, 3}},
        {"a newcomer first", {"B", "C", "A"}, {2, 0, 1}},
        {"a newcomer marker after the markers", {"EnemyPoint1", "A", "B", "BasePoint"}, {0, 3, 1, 2}},
        {"a newcomer behind a layer out of order", {"B", "A", "C", "A"}, {1, 3, 0, 2}},
        {"one child", {"A"}, {0}},
        {"reversed", {"E", "D", "C", "B", "A"}, {4, 3, 2, 1, 0}},
        {"in order", {"BasePoint", "A", "B"}, {0, 1, 2}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layer = Engine::GameObject::Create("Layer");
        std::vector<Engine::Handle<Engine::Transform>> made;
        for (const auto& name : c.children) {
            made.push_back(Engine::GameObject::Create(name)->transform());
            made.back()->SetParent(layer->transform(), false);
        }
        for (int pass = 0; pass < 2; ++pass) {
            AppBattle::Units::UnitInstancePlacer::SortChildren(layer->transform());
            ASSERT_EQ(layer->transform()->childCount(), c.expected.size());
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(layer->transform()->GetChild(i), made[static_cast<std::size_t>(c.expected[i])])
                    << "place " << i << ", pass " << pass;
            }
        }
        Engine::Object::Destroy(layer);
    }
}

// Names are ordered byte by byte as strings compare, however they share their
// first eight bytes: shorter and longer names, zero and high bytes, and each
// name coming last onto a layer in order as well as onto one out of order.
TEST_F(LaneRegistryTest, ALayerOrdersNamesByTheirBytesWhateverTheirLength) {
    StartLane();
    using namespace std::string_literals;
    const std::vector<std::string> names{
        "abcdefgh"s, "abcdefg"s,   "abcdefghi"s, "abcdefgh\0"s, "abcdefg\0"s, "abcdefgI"s, "abcdefghA"s, "abcdefghZZ"s,
        ""s,         "\0"s,        "a"s,         "a\xff"s,      "\xe3\x81\x82"s, "\xe3\x81\x82\xe3\x81\x84"s, "B"s, "b"s,
        "abcdefgh"s, "abcdefghi"s, "ab\0cdefgh"s, "ab\0cdefghi"s};
    const auto check = [](const std::vector<std::string>& children) {
        const auto layer = Engine::GameObject::Create("Layer");
        std::vector<Engine::Handle<Engine::Transform>> made;
        for (const auto& name : children) {
            made.push_back(Engine::GameObject::Create(name)->transform());
            made.back()->SetParent(layer->transform(), false);
        }
        std::vector<std::size_t> expected(children.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return children[a] < children[b]; });
        AppBattle::Units::UnitInstancePlacer::SortChildren(layer->transform());
        ASSERT_EQ(layer->transform()->childCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(layer->transform()->GetChild(i), made[expected[i]]) << "place " << i;
        }
        Engine::Object::Destroy(layer);
    };
    SCOPED_TRACE("out of order");
    check(names);
    std::vector<std::string> inOrder = names;
    std::stable_sort(inOrder.begin(), inOrder.end());
    for (const auto& newcomer : names) {
        SCOPED_TRACE("a newcomer of " + std::to_string(newcomer.size()) + " bytes onto a layer in order");
        std::vector<std::string> children = inOrder;
        children.push_back(newcomer);
        check(children);
    }
}

// The front points the front positions read come straight off the units, as
// the placement lists give them.
TEST_F(LaneRegistryTest, FrontPointsMatchThePlacementLists) {
    StartLane();
    const auto* registry = AppBattle::Units::IUnitRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_FLOAT_EQ(registry->MaxAllyFrontPoint(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(registry->MinEnemyFrontPoint(5000.0f), 5000.0f);
    for (const float x : {100.0f, 300.0f}) {
        const auto unit = SpawnAlly(x < 200.0f ? 1001 : 1003);
        Hold(unit);
        PlaceAt(unit, x);
    }
    for (const float x : {800.0f, 600.0f}) {
        const auto unit = SpawnEnemy(50001);
        Hold(unit);
        PlaceAt(unit, x);
    }
    float ally = 0.0f;
    for (const auto& placement : registry->Allies()) ally = std::max(ally, placement.FrontPoint);
    float enemy = 5000.0f;
    for (const auto& placement : registry->Enemies()) enemy = std::min(enemy, placement.FrontPoint);
    EXPECT_GT(ally, 300.0f);
    EXPECT_LT(enemy, 800.0f);
    EXPECT_FLOAT_EQ(registry->MaxAllyFrontPoint(0.0f), ally);
    EXPECT_FLOAT_EQ(registry->MinEnemyFrontPoint(5000.0f), enemy);
}

// The front points and the front-first order read each unit's rectangle and
// side through what the registry keeps of its lists; they follow the units as
// they move, change sides, go from and come to the lists, and end while listed.
TEST_F(LaneRegistryTest, FrontPointsAndTheOrderFollowTheUnitsAsTheListsChange) {
    StartLane();
    const auto* registry = AppBattle::Units::IUnitRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    // What reading each listed unit in place gives.
    const auto expectFronts = [&](const char* step) {
        SCOPED_TRACE(step);
        float ally = -1.0f;
        for (const auto& unit : Lane()->Allies()) {
            if (const auto* base = unit.Get()) ally = std::max(ally, base->GetFrontPoint());
        }
        float enemy = 5000.0f;
        for (const auto& unit : Lane()->Enemies()) {
            if (const auto* base = unit.Get()) enemy = std::min(enemy, base->GetFrontPoint());
        }
        EXPECT_EQ(registry->MaxAllyFrontPoint(-1.0f), ally);
        EXPECT_EQ(registry->MinEnemyFrontPoint(5000.0f), enemy);
        return enemy;
    };
    std::vector<UnitHandle> enemies;
    for (const float x : {700.0f, 500.0f, 900.0f}) {
        enemies.push_back(SpawnEnemy(50001));
        Hold(enemies.back());
        PlaceAt(enemies.back(), x);
    }
    const auto ally = SpawnAlly(1001);
    Hold(ally);
    PlaceAt(ally, 100.0f);
    EXPECT_FLOAT_EQ(expectFronts("spawned"), 500.0f);
    PlaceAt(enemies[2], 300.0f);
    PlaceAt(ally, 150.0f);
    EXPECT_FLOAT_EQ(expectFronts("moved"), 300.0f);
    Step();
    EXPECT_EQ(Lane()->Enemies(), (UnitManager::UnitList{enemies[2], enemies[1], enemies[0]}));

    // An ally's sheet measures the unit from its other edge, in the order too.
    enemies[2]->SetData(AllySheet(1001), enemies[2]->Individual());
    PlaceAt(enemies[1], 340.0f);
    const float width = enemies[2]->GetFrontPoint() - 300.0f;
    ASSERT_GT(width, 40.0f);
    EXPECT_FLOAT_EQ(expectFronts("other side"), 340.0f);
    Step();
    EXPECT_EQ(Lane()->Enemies(), (UnitManager::UnitList{enemies[1], enemies[2], enemies[0]}));

    Lane()->DestoryUnitImmediate(enemies[1]);
    EXPECT_FLOAT_EQ(expectFronts("taken off"), 300.0f + width);
    const auto late = SpawnEnemy(50001);
    Hold(late);
    PlaceAt(late, 320.0f);
    EXPECT_FLOAT_EQ(expectFronts("come"), 320.0f);

    // A unit whose object ends while it is listed counts for nothing once gone
    // and goes last in the order.
    Engine::Object::Destroy(late->gameObject());
    Step();
    ASSERT_FALSE(late);
    EXPECT_EQ(Lane()->Enemies().size(), 3u);
    EXPECT_FLOAT_EQ(expectFronts("ended"), 300.0f + width);
    Step();
    EXPECT_EQ(Lane()->Enemies(), (UnitManager::UnitList{enemies[2], enemies[0], late}));
}

// A list whose units are all of one side is read without each unit's side,
// one that holds both sides unit by side; a list goes from one to the other as
// its units take sheets, and a unit without a front stays last either way.
TEST_F(LaneRegistryTest, TheOrderAndFrontPointsFollowAListFromOneSideToBothAndBack) {
    StartLane();
    const auto* registry = AppBattle::Units::IUnitRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<UnitHandle> units;
    for (const float x : {nan, 600.0f, 450.0f}) {
        units.push_back(SpawnEnemy(50001));
        Hold(units.back());
        PlaceAt(units.back(), x);
    }
    const float width = units[1]->SelfRectTransform()->rect().width;
    ASSERT_GT(width, 0.0f);
    struct Case {
        const char* name;
        bool allySheet; // of units[1]
        float x1;
        std::vector<int> order;
        float front;
    };
    // 450 + 0 and 400 + width: the ally's front is its right edge.
    const std::vector<Case> cases{
        {"enemies", false, 600.0f, {2, 1, 0}, 450.0f},
        {"both sides", true, 400.0f - width, {1, 2, 0}, 400.0f},
        {"enemies again", false, 500.0f, {2, 1, 0}, 450.0f},
        {"enemies, reordered", false, 300.0f, {1, 2, 0}, 300.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        units[1]->SetData(c.allySheet ? AllySheet(1001) : EnemySheet(50001), units[1]->Individual());
        PlaceAt(units[1], c.x1);
        Step();
        UnitManager::UnitList expected;
        for (const int i : c.order) expected.push_back(units[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Lane()->Enemies(), expected);
        EXPECT_FLOAT_EQ(registry->MinEnemyFrontPoint(5000.0f), c.front);
        // Read again with the list in its new order.
        EXPECT_FLOAT_EQ(registry->MinEnemyFrontPoint(5000.0f), c.front);
    }
}

// The front ally's x (the Bastion's without one) is read as the ally moves,
// and another ally's once the front one stops counting as living, loses its
// rules state or ends while still listed.
TEST_F(LaneRegistryTest, TheFrontPositionFollowsTheFrontAllysStateAndEnd) {
    StartLane();
    const float bastion = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), bastion);
    const auto front = SpawnAlly(1001);
    const auto second = SpawnAlly(1003);
    for (const auto& unit : {front, second}) Hold(unit);
    PlaceAt(front, 400.0f);
    PlaceAt(second, 300.0f);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 400.0f);
    PlaceAt(front, 420.0f);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 420.0f);
    front->Individual()->SetUnitState(UnitState::STATE_DEAD);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 300.0f);
    front->Individual()->SetUnitState(UnitState::STATE_WAIT);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 420.0f);
    const auto state = front->Individual();
    front->SetData(front->unitData(), nullptr);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 300.0f);
    front->SetData(front->unitData(), state);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 420.0f);
    // Ended in the frame, after the sort kept it first.
    Engine::Object::Destroy(front->gameObject());
    Step();
    ASSERT_FALSE(front);
    ASSERT_EQ(Lane()->Allies().front(), front);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), 300.0f);
    second->Individual()->SetUnitState(UnitState::STATE_DEAD);
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(),
                    Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x);
}

// A front reader answers as the registry does: the x of the front ally it
// found, read as that ally moves (the Bastion's while the ally stands at the
// lowest float, or without one), and once told to forget, the front found anew.
TEST_F(LaneRegistryTest, TheFrontReaderReadsTheFrontAllyItFoundAsItMoves) {
    StartLane();
    const float bastion = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
    UnitManager::FrontAllyOrBastionReader front;
    EXPECT_FLOAT_EQ(front.X(), bastion);
    const auto ally = SpawnAlly(1001);
    const auto second = SpawnAlly(1003);
    for (const auto& unit : {ally, second}) Hold(unit);
    PlaceAt(ally, 400.0f);
    PlaceAt(second, 300.0f);
    front.Forget();
    EXPECT_FLOAT_EQ(front.X(), 400.0f);
    const float lowest = std::numeric_limits<float>::lowest();
    for (const float x : {420.0f, lowest, 410.0f}) {
        PlaceAt(ally, x);
        EXPECT_EQ(front.X(), Lane()->GetFrontPositionAllyOrBastion()) << x;
    }
    EXPECT_FLOAT_EQ(front.X(), 410.0f);
    ally->Individual()->SetUnitState(UnitState::STATE_DEAD);
    front.Forget();
    EXPECT_FLOAT_EQ(front.X(), 300.0f);
    second->Individual()->SetUnitState(UnitState::STATE_DEAD);
    front.Forget();
    EXPECT_FLOAT_EQ(front.X(), bastion);
}

TEST_F(LaneRegistryTest, AnEmptySideLeavesTheOtherFreeToWalk) {
    // Before the opening has moved it, the Bastion stands centred on the lane's start.
    StartLane(VictoryCondition::TimeOver, 1, false);
    const float bastionX = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
    EXPECT_FLOAT_EQ(bastionX, -30.0f);
    EXPECT_FLOAT_EQ(Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().y, 135.0f);
    EXPECT_EQ(Lane()->GetFrontPositionAlly(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(Lane()->GetLimitDistanceEnemy().Min(), std::numeric_limits<float>::lowest());
    EXPECT_FLOAT_EQ(Lane()->GetFrontPositionAllyOrBastion(), bastionX);
    EXPECT_EQ(Lane()->GetLimitDistanceAlly().Max(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(Lane()->GetLimitDistanceAlly().Min(), bastionX - 400.0f);
    EXPECT_EQ(Lane()->GetLimitDistanceBastion().Min(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(Lane()->GetInCombatEnemiesCount(false), 0);
}

TEST_F(LaneRegistryTest, PinchVoicesPlayOnceEachForAllies) {
    StartLane();
    const auto ally = SpawnAlly(1001);
    const auto straight = SpawnAlly(1003);
    const auto hit = [](const Engine::Handle<AppBattle::Units::UnitBase>& unit, float attack) {
        unit->Individual()->Damage(AppBattle::Units::DamageCalculator(
            std::make_shared<FixedAttacker>(attack, AttackType::Long), std::nullopt));
    };
    const auto heard = [&] {
        std::vector<std::pair<int, BattleVoice>> taken;
        taken.swap(voices);
        return taken;
    };
    heard();
    hit(ally, 500.0f);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, BattleVoice>>{{1001, BattleVoice::SamallPinch}}));
    hit(ally, 260.0f);
    EXPECT_EQ(ally->Individual()->Hp(), 240);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, BattleVoice>>{{1001, BattleVoice::Pinch}}));
    hit(ally, 10.0f);
    EXPECT_EQ(heard(),
              (std::vector<std::pair<int, BattleVoice>>{{1001, BattleVoice::Attack}, {1001, BattleVoice::Damage}}));
    hit(straight, 800.0f);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, BattleVoice>>{{1003, BattleVoice::Pinch}}));
    hit(straight, 10.0f);
    EXPECT_EQ(heard(),
              (std::vector<std::pair<int, BattleVoice>>{{1003, BattleVoice::Attack}, {1003, BattleVoice::Damage}}));
    // Enemies have no pinch voices.
    const auto enemy = SpawnEnemy(50002);
    heard();
    enemy->Individual()->SetHp(60000);
    hit(enemy, 10.0f);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, BattleVoice>>{{50002, BattleVoice::Damage}}));
}

TEST_F(LaneRegistryTest, TheDefenceLineComesOnlyWithTheLastWaveOfALineStage) {
    struct Case {
        VictoryCondition condition;
        int wave;
        bool made;
    };
    for (const Case& c : {Case{VictoryCondition::OverLine, 1, false}, Case{VictoryCondition::OverLine, 2, true},
                          Case{VictoryCondition::TimeOver, 2, false}}) {
        SCOPED_TRACE(static_cast<int>(c.condition) * 10 + c.wave);
        StartLane(c.condition, 2, false);
        EXPECT_EQ(Lane()->TryCreateEnemyDefenseLine(c.wave), c.made);
        EXPECT_EQ(Lane()->EnemyDefenseLine() != nullptr, c.made);
        if (c.made) {
            const float bastionX = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
            const auto rect = Lane()->EnemyDefenseLineHandle()->GetComponent<Engine::RectTransform>();
            EXPECT_FLOAT_EQ(rect->anchoredPosition().x, bastionX + 1500.0f);
            EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 195.0f);
        }
        Engine::SceneManager::LoadScene("Title");
        Step();
    }
}

TEST_F(LaneRegistryTest, ARulesStateStopsListeningToTheBattleWithItsObject) {
    StartLane();
    const auto kept = SpawnAlly(1001);
    const auto gone = SpawnAlly(1003);
    const auto keptState = kept->Individual();
    const auto goneState = gone->Individual();
    Lane()->DestoryUnitImmediate(gone);
    Step();
    EXPECT_FALSE(gone);
    // A defeat ends every ally still on the lane, and only those.
    observer->GameLoseSubject().OnNext();
    EXPECT_EQ(keptState->UnitState(), UnitState::STATE_DEAD);
    EXPECT_NE(goneState->UnitState(), UnitState::STATE_DEAD);
}

TEST_F(LaneRegistryTest, ADeathRemovesTheUnitAndItsObject) {
    StartLane();
    const auto enemy = SpawnEnemy(50001);
    const auto other = SpawnEnemy(50001);
    int removed = 0;
    auto watch = bus->OnRemoveUnit().Subscribe([&](Rx::Unit) { ++removed; });
    enemy->Individual()->ReceiveDamage(enemy->Individual()->Hp());
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Lane()->Enemies(), (UnitManager::UnitList{other}));
    EXPECT_EQ(Lane()->GetInCombatEnemiesCount(false), 1);
    Step(3);
    EXPECT_FALSE(enemy);
    EXPECT_FALSE(Lane()->RemoveUnit(enemy));
    // A continue clears the lane and restarts the enemy spawner.
    const auto ally = SpawnAlly(1001);
    BattleLocator()->Resolve<AppBattle::IBattleJudge>()->Continue();
    EXPECT_EQ(removed, 3);
    EXPECT_TRUE(Lane()->Enemies().empty());
    EXPECT_TRUE(Lane()->Allies().empty());
    EXPECT_EQ(enemySpawner->resets, 1);
    Step();
    EXPECT_FALSE(other);
    EXPECT_FALSE(ally);
}

} // namespace
} // namespace LaneTest
