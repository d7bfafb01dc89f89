// Projectiles on the lane of the battle scene: shots published on the battle
// bus with a fire point of the test's own, flown on the battle's game time.

#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponDefault.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceCreator.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceProvider.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponManager.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponObjectPool.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponStraight.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"
#include "src/Battle/Engine/Units/LanePhysics.h"
#include "src/Battle/Engine/Units/UnitShotData.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Quarn::Presentation::Battle::View::ProjectileWeapon;
using Quarn::Presentation::Battle::View::ProjectileWeaponDefault;
using Quarn::Presentation::Battle::View::ProjectileWeaponManager;
using Quarn::Presentation::Battle::View::ProjectileWeaponStraight;

// One shot's settings, with defaults for an ordinary arc. Tests name just the fields they care
// about, and designated initializers must keep the order of declaration here.
struct Shot {
    int type = 1;
    int speed = 10;
    int angle = 45;
    int distance = 500;
    int count = 1;
    int attenuation = 0;
    std::string image = "arrow";
};

class ProjectileTest : public LaneTest::LaneFixture {
protected:
    // The ranged ally 1002 and the ranged enemy 50002 shoot `shot`; 50001 is a target.
    void SetShot(const Shot& shot) {
        // The same fields are appended to the ally's and the enemy's row, so both sides shoot
        // alike and any difference in flight comes from the side. The text starts with a comma
        // because it continues an open JSON object.
        const std::string fields =
            ", \"ShotType\": " + std::to_string(shot.type) + ", \"ShotSpeed\": " + std::to_string(shot.speed) +
            ", \"ShotAngle\": " + std::to_string(shot.angle) + ", \"ShotDistance\": " + std::to_string(shot.distance) +
            ", \"ShotCount\": " + std::to_string(shot.count) +
            ", \"ShotAttenuationValue\": " + std::to_string(shot.attenuation) + ", \"ShotImageName\": \"" + shot.image +
            "\"";
        Load("UnitRarityStatuses", R"([{"Id": 2, "UnitId": 1002, "Rarity": 4, "Cost": 3, "WalkSpeed": 60,
            "MaxHp": 1000, "Attack": 10, "KnockBackAttack": 7, "KnockBackResist": 1000000, "KnockBackDistance": 300,
            "KnockBackHeight": 100, "AttackRangeType": 2, "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1,
            "ShotRelativePosition": 100)" +
                                       fields + "}]");
        Load("UnitEnemies", R"([
            {"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "Name": "E50001", "WalkSpeed": 60, "MaxHp": 100000,
             "Attack": 10, "AttackRangeType": 1, "KnockBackResist": 1000000, "KnockBackDistance": 300,
             "KnockBackHeight": 100, "ImageName": "5001"},
            {"Id": 2, "UnitId": 50002, "UnitGroupId": 502, "Name": "E50002", "WalkSpeed": 60, "MaxHp": 100000,
             "Attack": 10, "AttackRangeType": 2, "KnockBackResist": 1000000, "KnockBackDistance": 300,
             "KnockBackHeight": 100, "ImageName": "5002", "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1)" +
                                fields + "}]");
    }

    // A fire point on the projectile layer at (x, y) of its frame.
    Engine::Handle<Engine::Transform> FirePoint(float x, float y) {
        const auto object = Engine::GameObject::Create<Engine::RectTransform>("FirePoint", Lane()->projectileParent);
        object->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({x, y});
        return object->transform();
    }
    // A fire point `ahead` lane units before the target's body, at its middle height.
    Engine::Handle<Engine::Transform> FirePointBefore(const UnitHandle& target, float ahead) {
        // SetPosition works in world space, so distances given in lane units are multiplied by the
        // layer's world scale.
        const float scale = Lane()->projectileParent->lossyScale().x;
        const auto object = Engine::GameObject::Create<Engine::RectTransform>("FirePoint", Lane()->projectileParent);
        object->transform()->SetPosition(target->transform()->position() +
                                         Engine::Vector3{-ahead * scale, 60.0f * scale, 0.0f});
        return object->transform();
    }

    // Publishes a shot on the battle's subject without waiting for an attack motion.
    // `horizontalParts` counts ten-thousandths, so the default 5000 is a rate of one half.
    void Fire(const UnitHandle& shooter, const Engine::Handle<Engine::Transform>& firePoint,
              float horizontalParts = 5000.0f) {
        AppBattle::Units::DamageCalculator calculator(View(shooter)->Attacker(), std::nullopt);
        observer->UnitShotSubject().OnNext(std::make_shared<AppBattle::Units::UnitShotData>(
            firePoint, shooter, calculator, PartRate(PartRate::Part::TenThousand, horizontalParts)));
    }

    // The active projectiles on the projectile layer, in the order shot.
    static std::vector<Engine::Handle<ProjectileWeapon>> Flying() {
        std::vector<Engine::Handle<ProjectileWeapon>> found;
        const auto layer = Lane()->projectileParent;
        for (std::size_t i = 0; i < layer->childCount(); ++i) {
            const auto projectile = layer->GetChild(i)->gameObject()->GetComponent<ProjectileWeapon>();
            if (projectile && projectile->gameObject()->ActiveSelf()) found.push_back(projectile);
        }
        return found;
    }
    static Engine::Vector2 Anchored(const Engine::Handle<ProjectileWeapon>& projectile) {
        return projectile->SelfRectTransform()->anchoredPosition();
    }

    // Gives access to the pools. Their Count covers instances in flight as well as those put back,
    // so it tells how many were ever needed at once.
    const Quarn::Presentation::Battle::View::ProjectileWeaponInstanceCreator& Creator() const {
        return Lane()->ProjectileWeapons()->Provider().Creator();
    }

    UnitHandle Shooter(bool enemy) {
        const auto unit = enemy ? SpawnEnemy(50002) : SpawnAlly(1002);
        Hold(unit);
        return unit;
    }
};

TEST_F(ProjectileTest, VolleyShortensEachArcAndAMissFallsBelowItsLaunchHeightBackToItsPool) {
    // Each further shot of the volley aims 100 shorter than the one before: 500, then 400, then
    // 300.
    SetShot({.type = 1, .speed = 10, .angle = 45, .distance = 500, .count = 3, .attenuation = 100});
    StartLane();
    const auto shooter = Shooter(false);
    Fire(shooter, FirePoint(-400.0f, 0.0f));

    const auto arcs = Flying();
    ASSERT_EQ(arcs.size(), 3u);
    std::vector<float> aims;
    for (const auto& arc : arcs) {
        const auto ballistic = Engine::HandleCast<ProjectileWeaponDefault>(arc);
        ASSERT_TRUE(ballistic);
        // The aimed distance exists only on the ballistic type, hence the cast. It also proves
        // that type 1 produces that kind.
        aims.push_back(ballistic->FlyingDistance());
        EXPECT_EQ(arc->gameObject()->layer(), AppBattle::Units::LanePhysics::AllyLayer);
        EXPECT_FLOAT_EQ(arc->transform()->localEulerAngles().z, 45.0f);
        EXPECT_FLOAT_EQ(arc->transform()->localScale().y, 1.0f);
        EXPECT_TRUE(arc->IsMove());
    }
    EXPECT_EQ(aims, (std::vector<float>{500.0f, 400.0f, 300.0f}));

    // The first arc comes back to its launch height after its distance, and
    // falls on to 100 below it before it returns to its pool.
    const auto first = arcs.front();
    const Engine::Vector2 start = Anchored(first);
    float landedX = 0.0f;
    float lastY = start.y;
    bool landed = false;
    // Watches frame by frame for the first drop through the launch height: the last height at or
    // above the start and the present one below it. The crossing has to be caught in flight,
    // because the arc goes on forward while it falls further. The wait ends when the projectile is
    // switched off.
    ASSERT_TRUE(StepUntil([&] {
        if (!first->gameObject()->ActiveSelf()) return true;
        const Engine::Vector2 now = Anchored(first);
        if (!landed && now.y < start.y && lastY >= start.y) {
            landed = true;
            landedX = now.x;
        }
        lastY = now.y;
        return false;
    }));
    ASSERT_TRUE(landed);
    // One frame of flight is about 70 × 10 / 60 lane units.
    EXPECT_NEAR(landedX - start.x, 500.0f, 15.0f);
    // The instance keeps its last position after it is switched off. It ends on the first frame at
    // least 100 below the start, so it may overshoot by part of a frame's fall, here allowed up to
    // 30.
    EXPECT_LE(Anchored(first).y, start.y - 100.0f);
    EXPECT_GT(Anchored(first).y, start.y - 130.0f);
    EXPECT_FALSE(first->IsMove());
    // The picture turned along the flight: downwards by now.
    EXPECT_GT(first->transform()->localEulerAngles().z, 180.0f);
}

TEST_F(ProjectileTest, EnemyArcIsMirroredFlippedAndAsStrongAsAnAllys) {
    SetShot({.type = 1, .speed = 10, .angle = 30, .distance = 500});
    StartLane();
    Fire(Shooter(false), FirePoint(0.0f, 0.0f));
    Fire(Shooter(true), FirePoint(0.0f, 0.0f));
    const auto shots = Flying();
    ASSERT_EQ(shots.size(), 2u);
    const auto ally = Engine::HandleCast<ProjectileWeaponDefault>(shots[0]);
    const auto enemy = Engine::HandleCast<ProjectileWeaponDefault>(shots[1]);
    ASSERT_TRUE(ally && enemy);
    // The ally's 30 degrees are mirrored to 180 - 30 = 150. That turn alone would leave the
    // picture upside down, so its vertical scale is negated as well.
    EXPECT_FLOAT_EQ(enemy->transform()->localEulerAngles().z, 150.0f);
    EXPECT_FLOAT_EQ(enemy->transform()->localScale().y, -1.0f);
    EXPECT_EQ(enemy->gameObject()->layer(), AppBattle::Units::LanePhysics::EnemyLayer);
    // The mirrored launch must not change the speed, so lengths are compared and the direction is
    // checked separately: left and upwards.
    EXPECT_NEAR(enemy->MoveVector().Magnitude(), ally->MoveVector().Magnitude(), 1e-3f);
    EXPECT_LT(enemy->MoveVector().x, 0.0f);
    EXPECT_GT(enemy->MoveVector().y, 0.0f);
}

// An arc needs both a forward and an upward part. At 0 or 180 degrees nothing rises and at 90
// nothing goes forward, so the shot is refused with a warning that names the unit.
TEST_F(ProjectileTest, FlatOrUprightLaunchesAreNotShotAndNameTheUnit) {
    struct Case {
        int angle;
        bool enemy;
    };
    for (const Case c : {Case{0, false}, Case{90, false}, Case{90, true}, Case{180, true}}) {
        SCOPED_TRACE(c.angle);
        SetShot({.type = 1, .angle = c.angle});
        // The lane is started in the first pass alone; later passes change the unit tables while
        // it runs and spawn a new shooter that uses them.
        if (!Lane()) StartLane();
        // Without clearing, a warning from an earlier case could satisfy this one's check.
        m_log.Clear();
        Fire(Shooter(c.enemy), FirePoint(0.0f, 0.0f));
        EXPECT_TRUE(Flying().empty());
        EXPECT_TRUE(m_log.Contains(Engine::LogType::Warning, c.enemy ? "E50002 (unit 50002)" : "(unit 1002)"));
    }
    // The angle is refused before an instance is taken, so even the pool has not grown.
    EXPECT_EQ(Creator().DefaultPool().Count(), 0u);
}

TEST_F(ProjectileTest, StraightShotMovesFortyTimesItsSpeedAGameSecondAndStopsAtItsRange) {
    // An image name that is no plain name reaches the sprite loader, which
    // finds nothing for it; the shot flies without a picture.
    SetShot({.type = 2, .speed = 10, .angle = 45, .distance = 600, .image = "../../../../etc/passwd"});
    StartLane();
    Fire(Shooter(false), FirePoint(-500.0f, 0.0f));
    const auto shots = Flying();
    ASSERT_EQ(shots.size(), 1u);
    const auto straight = Engine::HandleCast<ProjectileWeaponStraight>(shots[0]);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->GetImage()->sprite(), nullptr);
    // The 45 degrees in the shot's settings do not count for a straight flight, which stays level.
    EXPECT_FLOAT_EQ(straight->transform()->localEulerAngles().z, 0.0f);
    const Engine::Vector2 start = Anchored(straight);
    Step(60);
    // Sixty steps are one game second: speed 10 times 40 gives 400 lane units.
    EXPECT_NEAR(Anchored(straight).x - start.x, 400.0f, 0.05f);
    EXPECT_FLOAT_EQ(Anchored(straight).y, start.y);
    // The remaining 200 units take about 30 more steps, so 60 leave ample room.
    ASSERT_TRUE(StepUntil([&] { return !straight->gameObject()->ActiveSelf(); }, 60));
    EXPECT_GE(Anchored(straight).x - start.x, 600.0f);
    // The range is tested after a move, so the shot stops on the first frame at or past 600. One
    // frame covers 400 / 60, about 6.7 units, which bounds the overshoot.
    EXPECT_LT(Anchored(straight).x - start.x, 600.0f + 400.0f / 60.0f + 0.05f);
}

TEST_F(ProjectileTest, EnemyStraightShotFliesLeft) {
    SetShot({.type = 2, .speed = 10, .distance = 600});
    StartLane();
    Fire(Shooter(true), FirePoint(300.0f, 0.0f));
    const auto shots = Flying();
    ASSERT_EQ(shots.size(), 1u);
    // Facing left is done here by a half turn alone; unlike the enemy's arc, the picture is not
    // flipped.
    EXPECT_FLOAT_EQ(shots[0]->transform()->localEulerAngles().z, 180.0f);
    EXPECT_FLOAT_EQ(shots[0]->transform()->localScale().y, 1.0f);
    const Engine::Vector2 start = Anchored(shots[0]);
    Step(30);
    // Thirty steps are half a game second, so 400 / 2 = 200 units to the left.
    EXPECT_NEAR(Anchored(shots[0]).x - start.x, -200.0f, 0.05f);
}

TEST_F(ProjectileTest, HitDamagesAndPushesOnceThenTheProjectileIsBackInItsPool) {
    SetShot({.type = 2, .speed = 10, .distance = 1000});
    StartLane();
    const auto shooter = Shooter(false);
    // Two enemies on one spot: the projectile stops on the first it touches.
    const auto first = SpawnEnemy(50001);
    const auto second = SpawnEnemy(50001);
    Hold(first);
    Hold(second);
    PlaceAt(second, X(first));
    int damages = 0;
    std::vector<AppBattle::Units::KnockBackDamageCalculator> pushes;
    // Both enemies feed the same counters, because either of the two may be the one touched. The
    // hit points are summed below for the same reason.
    auto onDamage = [&](const AppBattle::Units::DamageCalculator&) { ++damages; };
    auto onPush = [&](const AppBattle::Units::KnockBackDamageCalculator& push) { pushes.push_back(push); };
    auto d1 = View(first)->OnReceiveDamage().Subscribe(onDamage);
    auto d2 = View(second)->OnReceiveDamage().Subscribe(onDamage);
    auto p1 = View(first)->OnReceiveKnockBackDamage().Subscribe(onPush);
    auto p2 = View(second)->OnReceiveKnockBackDamage().Subscribe(onPush);
    const int hpBefore = first->Individual()->Hp() + second->Individual()->Hp();

    Fire(shooter, FirePointBefore(first, 200.0f));
    // Taken while it still flies; after the hit it is inactive and Flying would no longer list it.
    const auto shot = Flying().at(0);
    // The 200 units to the target take about 30 steps at 400 units a second.
    ASSERT_TRUE(StepUntil([&] { return damages > 0; }, 120));
    EXPECT_EQ(damages, 1);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].Attacker()->AttackType(), Quarn::Domain::Usecase::AttackType::Long);
    EXPECT_EQ(pushes[0].Attacker()->KnockBackAttack(), shooter->unitData()->KnockBackAttack());
    // The rate given to the shot travels with it and comes out unchanged in the push: 5000
    // ten-thousandths, the default of Fire.
    EXPECT_EQ(pushes[0].Attacker()->HorizontalRate(), PartRate(PartRate::Part::TenThousand, 5000.0f));
    EXPECT_LT(first->Individual()->Hp() + second->Individual()->Hp(), hpBefore);
    EXPECT_FALSE(shot->gameObject()->ActiveSelf());
    EXPECT_FALSE(shot->IsMove());
    // Some more frames with both bodies still on the spot, to show that the spent projectile does
    // not strike the second enemy or the first one again.
    Step(10);
    EXPECT_EQ(damages, 1);
    EXPECT_EQ(pushes.size(), 1u);
}

// Each contact's push is a record of its own: one a receiver keeps still
// tells that shot's values after the same instance has hit again, and after
// records let go of have been made anew.
TEST_F(ProjectileTest, AKeptPushKeepsItsShotsValuesAcrossLaterHits) {
    SetShot({.type = 2, .speed = 10, .distance = 1000});
    StartLane();
    const auto shooter = Shooter(false);
    const auto target = SpawnEnemy(50001);
    Hold(target);
    int hits = 0;
    std::vector<AppBattle::Units::KnockBackDamageCalculator> pushes;
    auto p = View(target)->OnReceiveKnockBackDamage().Subscribe(
        [&](const AppBattle::Units::KnockBackDamageCalculator& push) {
            ++hits;
            pushes.push_back(push);
        });
    for (const float rate : {5000.0f, 2500.0f, 7500.0f}) {
        SCOPED_TRACE(rate);
        // All but the first are let go of, so this hit may take a block given back.
        if (pushes.size() > 1) pushes.erase(pushes.begin() + 1, pushes.end());
        // Counts hits apart from `pushes`, whose size shrinks when records are dropped and so
        // cannot tell that a new one came.
        const int before = hits;
        Fire(shooter, FirePointBefore(target, 200.0f), rate);
        ASSERT_TRUE(StepUntil([&] { return hits > before; }, 120));
        // Waits until the projectile is back in its pool; otherwise the next shot would need a
        // second instance and the reuse under test would not happen.
        ASSERT_TRUE(StepUntil([&] { return Flying().empty(); }, 10));
    }
    EXPECT_EQ(hits, 3);
    // One instance flew all three shots, so the kept records cannot owe their different values to
    // different projectiles.
    EXPECT_EQ(Creator().StraightPool().Count(), 1u);
    // The second record, 2500, was dropped at the start of the third pass, which leaves 5000 and
    // 7500.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].Attacker()->HorizontalRate(), PartRate(PartRate::Part::TenThousand, 5000.0f));
    EXPECT_EQ(pushes[1].Attacker()->HorizontalRate(), PartRate(PartRate::Part::TenThousand, 7500.0f));
    for (const auto& push : pushes) {
        EXPECT_EQ(push.Attacker()->KnockBackAttack(), shooter->unitData()->KnockBackAttack());
        EXPECT_EQ(push.Attacker()->AttackType(), Quarn::Domain::Usecase::AttackType::Long);
    }
    EXPECT_NE(pushes[0].Attacker(), pushes[1].Attacker());
}

TEST_F(ProjectileTest, PoolsGrowToThePeakAndReuseTheirInstances) {
    SetShot({.type = 2, .speed = 10, .distance = 300});
    StartLane();
    const auto shooter = Shooter(false);
    // The first round makes the pool grow to ten; the second fires as many again and must find
    // them all there, so the count stays at ten instead of reaching twenty.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 10; ++i) Fire(shooter, FirePoint(-600.0f, static_cast<float>(i * 20)));
        EXPECT_EQ(Flying().size(), 10u);
        // A range of 300 at 400 units a second takes about 45 steps.
        ASSERT_TRUE(StepUntil([&] { return Flying().empty(); }, 120));
        EXPECT_EQ(Creator().StraightPool().Count(), 10u);
    }
    EXPECT_EQ(Creator().DefaultPool().Count(), 0u);
}

TEST_F(ProjectileTest, AfterTheVerdictShotsInFlightHitNothing) {
    SetShot({.type = 2, .speed = 10, .distance = 1000});
    StartLane();
    const auto shooter = Shooter(false);
    const auto target = SpawnEnemy(50001);
    Hold(target);
    int damages = 0;
    auto d = View(target)->OnReceiveDamage().Subscribe([&](const AppBattle::Units::DamageCalculator&) { ++damages; });
    Fire(shooter, FirePointBefore(target, 200.0f));
    const auto shot = Flying().at(0);
    observer->GameWinSubject().OnNext();
    // The collider goes off within the publishing call, before another step, so no contact can
    // slip in between verdict and next frame.
    EXPECT_FALSE(shot->BoxCollider()->enabled());
    // The target stands 200 ahead, so a shot that has gone 400 has passed it. This rules out that
    // no damage was done merely because the shot never arrived.
    const float start = Anchored(shot).x;
    // Far past the target.
    ASSERT_TRUE(StepUntil([&] { return Anchored(shot).x - start > 400.0f || !shot->IsMove(); }, 120));
    EXPECT_EQ(damages, 0);
}

TEST_F(ProjectileTest, AfterALossAReusedInstanceHitsNothing) {
    SetShot({.type = 2, .speed = 10, .distance = 300});
    StartLane();
    const auto shooter = Shooter(false);
    // A first flight to the range limit puts the instance back in its pool.
    Fire(shooter, FirePoint(-600.0f, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return Flying().empty(); }, 120));
    Fire(shooter, FirePoint(-600.0f, 0.0f));
    ASSERT_EQ(Flying().size(), 1u);
    // Still one instance although this is the second shot, so the projectile in flight is the
    // reused one.
    EXPECT_EQ(Creator().StraightPool().Count(), 1u);
    // The collider must be live again on reuse; without this check, the test would pass on an
    // instance that had never been able to hit.
    EXPECT_TRUE(Flying()[0]->BoxCollider()->enabled());
    // A loss switches the collider off just as a win does.
    observer->GameLoseSubject().OnNext();
    EXPECT_FALSE(Flying()[0]->BoxCollider()->enabled());
}

// Pooled instances keep their game-end subscription and the sprite of their
// image name: a reused one still goes quiet at the verdict, and a missing
// sprite is looked up (and warned about) again only for another name.
TEST_F(ProjectileTest, AReusedInstanceLooksUpOnlyANewImageAndStillGoesOffAtTheVerdict) {
    SetShot({.type = 2, .speed = 10, .distance = 300, .image = "arrow"});
    StartLane();
    const auto ally = Shooter(false);
    // Counts the warnings for one sprite name, since checking that one exists would not reveal a
    // repeated lookup.
    const auto warnings = [&](const std::string& name) {
        std::size_t count = 0;
        for (const auto& entry : m_log.Entries()) {
            if (entry.type == Engine::LogType::Warning && entry.message.find("SpriteName:" + name) != std::string::npos)
                ++count;
        }
        return count;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Fire(ally, FirePoint(-600.0f, 0.0f));
        ASSERT_TRUE(StepUntil([&] { return Flying().empty(); }, 120));
    }
    EXPECT_EQ(Creator().StraightPool().Count(), 1u);
    // Three flights of the same instance led to one lookup, so a name whose sprite is missing is
    // remembered too.
    EXPECT_EQ(warnings("arrow"), 1u);

    // Another kind of shooter with another image takes the same instance.
    Load("UnitEnemies", R"([{"Id": 2, "UnitId": 50002, "UnitGroupId": 502, "Name": "E50002", "WalkSpeed": 60,
        "MaxHp": 100000, "Attack": 10, "AttackRangeType": 2, "KnockBackResist": 1000000, "KnockBackDistance": 300,
        "KnockBackHeight": 100, "ImageName": "5002", "ShotAttackWaitTime": 1, "ShotAttackCoolTime": 1,
        "ShotType": 2, "ShotSpeed": 10, "ShotDistance": 300, "ShotImageName": "bolt"}])");
    // Spawned after the table was replaced, so this shooter carries the new image name.
    const auto enemy = Shooter(true);
    Fire(enemy, FirePoint(600.0f, 0.0f));
    ASSERT_EQ(Flying().size(), 1u);
    // The instance last flown for an ally now serves an enemy: the pool is shared by both sides
    // and did not grow.
    EXPECT_EQ(Creator().StraightPool().Count(), 1u);
    EXPECT_EQ(warnings("bolt"), 1u);
    EXPECT_TRUE(Flying()[0]->BoxCollider()->enabled());
    // The subscription made when the instance was created still works after several flights and a
    // change of side.
    observer->GameWinSubject().OnNext();
    EXPECT_FALSE(Flying()[0]->BoxCollider()->enabled());
}

// Runs the whole chain without Fire: the ally is not held, so it attacks by itself, and the test
// merely waits for the target to lose hit points.
TEST_F(ProjectileTest, RangedAllyOnTheLaneShootsAndHitsAnEnemy) {
    SetShot({.type = 2, .speed = 10, .distance = 600});
    StartLane();
    const auto ranged = SpawnAlly(1002);
    const auto target = SpawnEnemy(50001);
    Hold(target);
    const float bastionX = Lane()->AllyBastion()->SelfRectTransform()->anchoredPosition().x;
    // Placed relative to the ally's bastion, the two stand 300 apart, well inside the shot's range
    // of 600.
    PlaceAt(ranged, bastionX + 150.0f);
    PlaceAt(target, bastionX + 450.0f);
    const int hp = target->Individual()->Hp();
    // The attack motion's end fires from the model's fire point.
    EXPECT_TRUE(StepUntil([&] { return target->Individual()->Hp() < hp; }, 600));
    EXPECT_GE(Creator().StraightPool().Count(), 1u);
}

// Kinds 1 and 2 are the arc and the straight shot. Another number is logged as an error and takes
// no instance from either pool.
TEST_F(ProjectileTest, UnknownFlightKindIsLoggedAndNothingIsShot) {
    SetShot({.type = 3});
    StartLane();
    Fire(Shooter(false), FirePoint(0.0f, 0.0f));
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, std::string(ProjectileWeaponManager::UnknownTypeError)));
    EXPECT_EQ(Creator().DefaultPool().Count() + Creator().StraightPool().Count(), 0u);
}

TEST_F(ProjectileTest, ShotWithoutAFirePointGoesBackToItsPool) {
    SetShot({.type = 1, .count = 2, .attenuation = 100});
    StartLane();
    // An empty handle stands for a fire point that is gone by the time the shot is handled; the
    // volley must then end without leaving active projectiles behind.
    Fire(Shooter(false), Engine::Handle<Engine::Transform>());
    EXPECT_TRUE(Flying().empty());
    // The first goes back at once, so the second reuses it.
    EXPECT_EQ(Creator().DefaultPool().Count(), 1u);
}

} // namespace
