// The unit motion driver on real skeletal graphics stepped by a runtime: the
// facing skins, the state-to-motion table with its run fallback, no restart of
// the playing motion, the attack stretched to the cool time with the fire
// point on completion, and the broken-model paths.

#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"

#include "tests/support/LogCapture.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::View::Chara::SkeletonAnimationState;
using Quarn::View::Chara::SkeletonChangeMotion;

// An archer: both facing skins, a fire point, and no "Charge" or "Revive".
constexpr const char* kArcher = R"({
  "format": "quarn-skeleton", "version": 1, "width": 80, "height": 120,
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 40},
    {"name": "ArrowExit", "parent": "body", "x": 30, "follower": true}
  ],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
  "skins": {
    "default": {"body": {"body": {"sprite": "body", "width": 60, "height": 80}}},
    "normal": {"body": {"body": {"sprite": "body_n", "width": 60, "height": 80}}},
    "reverse": {"body": {"body": {"sprite": "body_r", "width": 60, "height": 80}}}
  },
  "animations": {
    "Wait": {"duration": 1}, "Run": {"duration": 0.5}, "Damage": {"duration": 0.5}, "Attack": {"duration": 1}
  }
})";

// A model with its default skin only and no fire point.
constexpr const char* kPlain = R"({
  "format": "quarn-skeleton", "version": 1, "width": 40, "height": 40,
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"sprite": "body", "width": 40, "height": 40}}}},
  "animations": {"Run": {"duration": 0.5}, "Attack": {"duration": 1}}
})";

// Parses the text and pairs it with three sprites named as in the models' skins, so that
// attachments can find their pictures by name. A parse error is reported with its text, but the
// function goes on.
std::shared_ptr<Engine::SkeletonDataAsset> Asset(const char* text) {
    std::string error;
    auto data = Engine::SkeletonData::Parse(text, "model", error);
    EXPECT_TRUE(data) << error;
    // Three pixels in one row at four bytes each make the 12 bytes. Each sprite below takes one
    // pixel, at x 0, 1 and 2.
    auto texture = std::make_shared<Engine::Texture2D>("atlas", 3, 1, std::vector<std::uint8_t>(12, 255));
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    int x = 0;
    for (const char* name : {"body", "body_n", "body_r"}) {
        sprites.push_back(std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{x++, 0, 1, 1}));
    }
    return std::make_shared<Engine::SkeletonDataAsset>(data, sprites);
}

class SkeletonChangeMotionTest : public ::testing::Test {
protected:
    // The first tick passes with no time gone, so the seconds given to later frames are all that
    // the animations advance by.
    SkeletonChangeMotionTest() : runtime(clock) { Frame(0.0); }

    // The clock moves before the tick, so the tick already sees the new time. No real time enters,
    // which lets the tests state exact track positions.
    void Frame(double seconds) {
        clock.Advance(seconds);
        runtime.Tick();
    }
    static Engine::Handle<Engine::SkeletonGraphic> Model(const char* text = kArcher) {
        auto graphic =
            Engine::GameObject::Create<Engine::RectTransform>("Model")->AddComponent<Engine::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(Asset(text));
        return graphic;
    }
    static std::string Playing(const Engine::Handle<Engine::SkeletonGraphic>& graphic) {
        const auto entry = graphic->animationState()->GetCurrent(0);
        return entry ? entry->Animation().name : "";
    }
    static std::string SkinName(const Engine::Handle<Engine::SkeletonGraphic>& graphic) {
        const auto* skin = graphic->skeleton()->skin();
        return skin ? skin->name : "";
    }

    // Declared first, so it is destroyed last and still listens while the runtime goes down. The
    // clock has to stand before the runtime, which is built from it.
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime;
};

TEST_F(SkeletonChangeMotionTest, AnEnemyWearsTheReverseSkinAnAllyTheNormalOne) {
    const auto enemy = Model();
    SkeletonChangeMotion enemyMotion(enemy, true);
    EXPECT_EQ(SkinName(enemy), "reverse");
    // Changing the skin alone would not prove that the picture changed, so the sprite of the
    // model's one slot is read as well, without a frame in between.
    EXPECT_EQ(enemy->skeleton()->SlotAttachment(0)->sprite, "body_r") << "the slots show the new skin at once";

    const auto ally = Model();
    SkeletonChangeMotion allyMotion(ally, false);
    EXPECT_EQ(SkinName(ally), "normal");

    const auto plain = Model(kPlain);
    // Read before the motion is built, because the constructor is what chooses the skin.
    const std::string before = SkinName(plain);
    SkeletonChangeMotion plainMotion(plain, true);
    EXPECT_EQ(SkinName(plain), before) << "a model with neither skin keeps its own";
}

TEST_F(SkeletonChangeMotionTest, EachStatePlaysItsMotionAndMissingOnesRun) {
    const auto graphic = Model();
    SkeletonChangeMotion motion(graphic, false);
    struct Case {
        UnitState state;
        SkeletonAnimationState anime;
        const char* animation;
        bool loop;
    };
    const std::vector<Case> cases = {
        {UnitState::STATE_WAIT, SkeletonAnimationState::ANIME_WAIT, "Wait", true},
        {UnitState::STATE_WALK, SkeletonAnimationState::ANIME_RUN, "Run", true},
        {UnitState::STATE_KNOCK_BACK, SkeletonAnimationState::ANIME_DAMAGE, "Damage", true},
        {UnitState::STATE_KNOCK_BACK_STIFFEN, SkeletonAnimationState::ANIME_RUN, "Run", true},
        // No "Charge": the wait to attack runs, looping.
        {UnitState::STATE_ATTACK_BEFORE, SkeletonAnimationState::ANIME_ATTACK_BEFORE, "Run", true},
        {UnitState::STATE_ATTACK, SkeletonAnimationState::ANIME_ATTACK, "Attack", false},
        // No "Revive": the dash runs.
        {UnitState::STATE_DASH, SkeletonAnimationState::ANIME_DASH, "Run", true},
    };
    // The cases run on one motion, each starting from what the last one left. The reported state
    // is the one asked for and not the fallback: the wait to attack reports ANIME_ATTACK_BEFORE
    // while "Run" plays.
    for (const auto& c : cases) {
        motion.ChangeMotion(c.state);
        EXPECT_EQ(motion.GetSkeletonAnimationState(), c.anime) << UnitStateName(c.state);
        EXPECT_EQ(Playing(graphic), c.animation) << UnitStateName(c.state);
        EXPECT_EQ(graphic->animationState()->GetCurrent(0)->Loop(), c.loop) << UnitStateName(c.state);
    }

    // There is no dead motion: the last animation plays on.
    const auto dashing = graphic->animationState()->GetCurrent(0);
    motion.ChangeMotion(UnitState::STATE_DEAD);
    EXPECT_EQ(motion.GetSkeletonAnimationState(), SkeletonAnimationState::ANIME_DEAD);
    // The same entry is expected and not just the same name, since a restarted "Run" would look
    // alike by name. The reported state does move on to dead.
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), dashing);
}

TEST_F(SkeletonChangeMotionTest, AskingForThePlayingMotionAgainDoesNotRestartIt) {
    const auto graphic = Model();
    SkeletonChangeMotion motion(graphic, false);
    motion.ChangeMotion(UnitState::STATE_WALK);
    const auto entry = graphic->animationState()->GetCurrent(0);
    Frame(0.2);
    motion.ChangeMotion(UnitState::STATE_WALK);
    EXPECT_EQ(graphic->animationState()->GetCurrent(0), entry);
    // A restart would show as a new entry, or as a track time back at 0 instead of 0.2.
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.2f);
}

TEST_F(SkeletonChangeMotionTest, TheAttackLastsTheCoolTimeAndShootsFromTheFirePointOnCompletion) {
    const auto graphic = Model();
    SkeletonChangeMotion motion(graphic, true);
    motion.SetFireTransform();
    // The bone marked as a follower in the archer's data appears as a child transform of the same
    // name, and that is what the motion has to pick.
    const auto fire = graphic->transform()->Find("ArrowExit");
    ASSERT_TRUE(fire);
    EXPECT_EQ(motion.FireTransform(), fire);
    std::vector<Engine::Handle<Engine::Transform>> shots;
    auto listening =
        motion.OnShot().Subscribe([&](const Engine::Handle<Engine::Transform>& at) { shots.push_back(at); });

    // "Attack" lasts 1 s; a cool time of 0.5 s makes its entry play at 2,
    // and double game speed halves the real time again: 0.25 s.
    motion.SetAttackCoolTime(0.5f);
    motion.ChangeTimeScale(2.0f);
    EXPECT_EQ(graphic->timeScale(), 2.0f);
    motion.ChangeMotion(UnitState::STATE_ATTACK);
    EXPECT_FLOAT_EQ(graphic->animationState()->GetCurrent(0)->TimeScale(), 2.0f);
    // At entry speed 2 and game speed 2 each 0.1 s moves the animation by 0.4 s. Two frames reach
    // 0.8 and give no shot; the third reaches 1.2, past the end at 1.
    Frame(0.1);
    Frame(0.1);
    EXPECT_TRUE(shots.empty());
    Frame(0.1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], fire);
    // Half a second more would complete the attack twice over if it looped.
    Frame(0.5);
    EXPECT_EQ(shots.size(), 1u) << "one play, one shot";

    // Walking in between starts the next attack afresh.
    motion.ChangeMotion(UnitState::STATE_WALK);
    motion.ChangeMotion(UnitState::STATE_ATTACK);
    // One frame of 0.3 s covers 1.2 s of animation, so the completion is also noticed when a
    // single step jumps past the end.
    Frame(0.3);
    EXPECT_EQ(shots.size(), 2u);

    // A shot never comes from an attack that was cut short.
    motion.ChangeMotion(UnitState::STATE_WALK);
    motion.ChangeMotion(UnitState::STATE_ATTACK);
    // The attack stands at 0.4 of its 1 s when the knock back replaces it. The long frame after
    // that would have completed it, so the count of 2 shows that the cut attack stays silent.
    Frame(0.1);
    motion.ChangeMotion(UnitState::STATE_KNOCK_BACK);
    Frame(1.0);
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(SkeletonChangeMotionTest, WithoutACoolTimeTheAttackKeepsItsOwnSpeed) {
    const auto graphic = Model();
    SkeletonChangeMotion motion(graphic, false);
    // Zero means that no cool time was set. It must not enter the stretch, which divides the
    // animation's length by the cool time as in 1 / 0.5 = 2.
    EXPECT_EQ(motion.AttackCoolTime(), 0.0f);
    motion.ChangeMotion(UnitState::STATE_ATTACK);
    EXPECT_EQ(graphic->animationState()->GetCurrent(0)->TimeScale(), 1.0f);
}

TEST_F(SkeletonChangeMotionTest, AModelWithoutAFirePointShootsFromItsOwnPositionAndSaysSo) {
    const auto graphic = Model(kPlain);
    SkeletonChangeMotion motion(graphic, false);
    motion.SetFireTransform();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Skeletonのモデルに飛び道具発射位置ボーン設定がされていません"));
    // The fallback is the graphic's own transform and not an empty handle, so a shot still has a
    // place to start from.
    EXPECT_EQ(motion.FireTransform(), graphic->transform());
}

TEST_F(SkeletonChangeMotionTest, InitializeReportsTheSizeOrTheBrokenModel) {
    const auto graphic = Model();
    SkeletonChangeMotion motion(graphic, false);
    std::vector<Engine::Vector2> sizes;
    // The size is announced from within Initialize, so a listener has to be there before the call.
    auto listening = motion.OnInitializedSize().Subscribe([&](const Engine::Vector2& size) { sizes.push_back(size); });
    motion.Initialize();
    ASSERT_EQ(sizes.size(), 1u);
    // These are the width and height at the head of the archer's data, not the 60 by 80 of its
    // body picture.
    EXPECT_EQ(sizes[0].x, 80.0f);
    EXPECT_EQ(sizes[0].y, 120.0f);

    // No skeleton data, or no graphic at all: an error, no size, and every
    // call does nothing.
    const auto empty =
        Engine::GameObject::Create<Engine::RectTransform>("Empty")->AddComponent<Engine::SkeletonGraphic>();
    // The first graphic exists but has no data, the second is an empty handle. Both have to take
    // the same way out.
    for (const auto& broken : {empty, Engine::Handle<Engine::SkeletonGraphic>()}) {
        // Without this the error of the first broken model would satisfy the check for the second.
        log.Clear();
        SkeletonChangeMotion brokenMotion(broken, true);
        auto none = brokenMotion.OnInitializedSize().Subscribe([&](const Engine::Vector2&) { ADD_FAILURE(); });
        brokenMotion.Initialize();
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "object template or its skeletal data is wrong"));
        brokenMotion.ChangeMotion(UnitState::STATE_WALK);
        // The state is recorded even though there is nothing to play it on. For the two calls that
        // follow, the check is that they return.
        EXPECT_EQ(brokenMotion.GetSkeletonAnimationState(), SkeletonAnimationState::ANIME_RUN);
        brokenMotion.SetFireTransform();
        brokenMotion.ChangeTimeScale(2.0f);
    }
}

} // namespace
