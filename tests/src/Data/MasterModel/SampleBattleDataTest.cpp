// The sample data fights as the battle reads it: every stage of every kind,
// translated as the quest road translates it, passes the spawn validation; its
// spawn times are seconds within the stage's time limit; an enemy that waits for
// another's danger watches an enemy of its own wave at a percent border; every
// skill's ready condition can hold; and every unit, every enemy and the Bastion
// have a skeletal model among the built-in resources with the motions the battle
// plays, drawn from the parts sheet beside them.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Battle/Engine/Units/BastionInstanceProvider.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/Validation/SpawnValidator.h"
#include "src/Battle/Engine/View/Chara/SkeletonChangeMotion.h"
#include "src/Battle/Engine/View/Chara/SkeletonMotion.h"
#include "src/Battle/Presentation/Translator/BattleStageEnemyTranslator.h"
#include "src/Battle/Presentation/Translator/BattleStageTranslator.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include "tests/support/LogCapture.h"

#include "engine/assets/SpriteSheet.h"
#include "engine/base/Format.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using Quarn::Domain::Battle::Model::IBattleStage;
using Quarn::Domain::Battle::Model::IBattleStageEnemy;
using EnemyList = AppBattle::Validation::SpawnValidator::StageEnemyList;

// A translated stage with its enemies in row order, which is the pair the spawn validator takes.
// The name is used only in failure messages.
struct SampleStage {
    std::string name;
    std::shared_ptr<const IBattleStage> stage;
    EnemyList enemies;
};

// Every stage of the five kinds with its enemy rows, as the quest road hands them
// to the battle.
std::vector<SampleStage> AllStages() {
    // Nothing here loads rows: the shared tables must be filled before the call, or the result is
    // short or empty.
    const Quarn::Domain::Battle::Translator::BattleStageTranslator stages;
    const Quarn::Domain::Battle::Translator::BattleStageEnemyTranslator enemies;
    std::vector<SampleStage> all;
    // Generic because each kind of stage has its own row types. Stage rows arrive by reference,
    // while enemy rows arrive as pointers and are dereferenced for the translator.
    const auto add = [&](std::string name, const auto& row, const auto& rows) {
        SampleStage stage{std::move(name), stages.Translate(row), {}};
        for (const auto& enemy : rows) stage.enemies.push_back(enemies.Translate(*enemy));
        all.push_back(std::move(stage));
    };
    // Joins the key numbers into a label, each followed by a space: n(1, 2, 3) gives "1 2 3 ".
    const auto n = [](auto... parts) {
        std::string text;
        ((text += std::to_string(parts) + " "), ...);
        return text;
    };
    // The enemies are fetched with the same key as their stage, here chapter, stage and mode. A
    // wrong part would find another stage's rows or none, and having none fails the spawn
    // validation test.
    for (const auto& s : Stages::GetInstance().GetList()) {
        add("story " + n(s.ChapterId, s.StageId, s.StageMode), s,
            StageEnemies::GetDataList(s.ChapterId, s.StageId, s.StageMode));
    }
    for (const auto& s : EventStages::GetInstance().GetList()) {
        add("event " + n(s.EventId, s.StageId, s.StageMode), s,
            EventStageEnemies::GetDataList(s.EventId, s.StageId, s.StageMode));
    }
    // Boss stages have no mode in their key, so the event and stage ids alone select the enemies.
    for (const auto& s : EventBossStages::GetInstance().GetList()) {
        add("event boss " + n(s.EventId, s.StageId), s, EventBossStageEnemies::GetDataList(s.EventId, s.StageId));
    }
    for (const auto& s : SpecialStages::GetInstance().GetList()) {
        add("special " + n(s.StageId), s, SpecialStageEnemies::GetDataList(s.StageId));
    }
    for (const auto& s : SurvivalStages::GetInstance().GetList()) {
        add("survival " + n(s.StageId, s.StageMode), s, SurvivalStageEnemies::GetDataList(s.StageId, s.StageMode));
    }
    return all;
}

using SampleBattleData = MasterTablesBTests::SampleTablesTest;

TEST_F(SampleBattleData, EveryStagePassesTheSpawnValidation) {
    const auto stages = AllStages();
    // Guards the loop below, which would pass without checking anything if the tables were empty.
    // Adding or removing a sample stage of any kind changes this number.
    EXPECT_EQ(stages.size(), 40u) << "a kind of stage was not read";
    for (const auto& s : stages) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.enemies.empty());
        // Each reason becomes a failure of its own, so one run reports all of a stage's problems;
        // no reasons means the stage passes.
        for (const auto& reason : AppBattle::Validation::SpawnValidator(s.stage, s.enemies).Validate()) {
            ADD_FAILURE() << reason.ToString();
        }
    }
}

TEST_F(SampleBattleData, SpawnTimesAreSecondsWithinTheStagesTimeLimit) {
    for (const auto& s : AllStages()) {
        SCOPED_TRACE(s.name);
        const int limit = s.stage->LimitTime();
        EXPECT_GT(limit, 0);
        for (const auto& enemy : s.enemies) {
            // The limit itself is excluded: with a limit of 90, a wait of 89 passes and one of 90
            // fails.
            EXPECT_TRUE(enemy->SpawnWaitTime() >= 0 && enemy->SpawnWaitTime() < limit) << "row " << enemy->Id();
            // The condition's value is a time only under Default. Under EnemyDanger it is a
            // percent border, which the next test checks.
            if (enemy->SpawnFirstCondition() == SpawnConditionType::Default) {
                EXPECT_TRUE(enemy->SpawnFirstConditionValue() >= 0 && enemy->SpawnFirstConditionValue() < limit)
                    << "row " << enemy->Id();
            }
        }
    }
}

TEST_F(SampleBattleData, AnEnemyWaitingForDangerWatchesAnEnemyOfItsWaveAtAPercentBorder) {
    // Counts the rows actually checked, so that a sample without such enemies fails at the end
    // instead of passing unexamined.
    int waiting = 0;
    for (const auto& s : AllStages()) {
        SCOPED_TRACE(s.name);
        for (const auto& enemy : s.enemies) {
            if (enemy->SpawnFirstCondition() != SpawnConditionType::EnemyDanger) continue;
            ++waiting;
            SCOPED_TRACE("row " + std::to_string(enemy->Id()));
            EXPECT_TRUE(enemy->SpawnFirstConditionValue() >= 1 && enemy->SpawnFirstConditionValue() <= 100);
            // The watched enemy comes by itself in the same wave; rows of other
            // waves are gone when this one's wave starts.
            const bool watched = std::any_of(s.enemies.begin(), s.enemies.end(), [&](const auto& other) {
                // Pointers are compared, so a row cannot watch itself, though another row with the
                // same enemy id may be the watched one. Requiring Default rules out two enemies
                // that wait only for each other.
                return other != enemy && other->SpawnWave() == enemy->SpawnWave() &&
                       other->EnemyId() == enemy->SpawnFirstConditionEnemyId() &&
                       other->SpawnFirstCondition() == SpawnConditionType::Default;
            });
            EXPECT_TRUE(watched) << "watches enemy " << enemy->SpawnFirstConditionEnemyId();
        }
    }
    EXPECT_GT(waiting, 0) << "the set no longer shows an enemy waiting for danger";
}

// Whether a unit (allies from the roster, enemies from the stages) matches a
// ready condition's value.
bool AnyMatches(int type, int value, const std::vector<std::pair<int, int>>& unitsAndGroups) {
    // Each pair is (unit id, group id). Type 1 compares the first and type 3 the second, so with
    // value 5 the pair (5, 2) matches type 1 and (2, 5) matches type 3. Other types match nothing.
    return std::any_of(unitsAndGroups.begin(), unitsAndGroups.end(), [&](const auto& unit) {
        return (type == 1 && unit.first == value) || (type == 3 && unit.second == value);
    });
}

TEST_F(SampleBattleData, EverySkillsReadyConditionCanHold) {
    std::vector<std::pair<int, int>> allies;
    for (const auto& unit : Units::GetInstance().GetList()) allies.emplace_back(unit.UnitId, unit.UnitGroupId);
    std::vector<std::pair<int, int>> enemies;
    // Only enemies placed in some stage are collected. A condition that fits nothing but an
    // unplaced enemy row could not hold in these battles and has to fail.
    for (const auto& s : AllStages()) {
        for (const auto& enemy : s.enemies) {
            const auto row = UnitEnemies::Get(enemy->EnemyId());
            ASSERT_TRUE(row) << s.name << " names enemy " << enemy->EnemyId();
            enemies.emplace_back(row->UnitId, row->UnitGroupId);
        }
    }
    const auto check = [&](const SkillsData& skill) {
        SCOPED_TRACE(skill.Name);
        const int type = skill.SkillConditionType;
        // Inside the lambda a failed ASSERT returns from the lambda alone, so the remaining skills
        // are still checked. A new condition type fails here until AnyMatches can judge it.
        ASSERT_TRUE(type == 0 || type == 1 || type == 3) << "condition type " << type << " is not checked here";
        if (type == 0) return;
        // Side 0 accepts a match on either side, 1 only among the allies and 2 only among the
        // enemies. Any other number leaves both flags false and fails below.
        const int side = skill.SkillConditionTarget;
        const bool ally = (side == 0 || side == 1) && AnyMatches(type, skill.SkillConditionValue, allies);
        const bool enemy = (side == 0 || side == 2) && AnyMatches(type, skill.SkillConditionValue, enemies);
        EXPECT_TRUE(ally || enemy) << "no unit matches condition " << type << " on side " << side << " value "
                                   << skill.SkillConditionValue;
    };
    for (const auto& skill : Skills::GetInstance().GetList()) check(skill);
    for (const auto& skill : EnemySkills::GetInstance().GetList()) check(skill);
}

// The built-in models of the battle's paths, posed by a real graphic.
class SampleModels : public MasterTablesBTests::SampleTablesTest {
protected:
    // The path has no extension, because the picture and its table of cuts share it and differ
    // only in the suffix passed to LoadBytes.
    static constexpr std::string_view kSheet = "Templates/CharaMotion/chara_parts";

    void SetUp() override {
        // The override replaces the base fixture's set-up, so it must be called by hand, before
        // this class adds its own.
        SampleTablesTest::SetUp();
        const std::array<std::string_view, 1> png{".png"};
        const std::array<std::string_view, 1> table{".sprites"};
        const auto image = Engine::Resources::LoadBytes(kSheet, png);
        const auto cuts = Engine::Resources::LoadBytes(kSheet, table);
        // A fatal failure in SetUp keeps the test body from running, so no model is checked
        // without its sheet.
        ASSERT_TRUE(image && cuts) << "no parts sheet at " << kSheet;
        const auto& bytes = cuts->bytes();
        sprites = Engine::SpriteSheet::Load("chara_parts", image->bytes(),
                                            Engine::SpriteSheet::ParseTable(std::string(bytes.begin(), bytes.end())));
    }

    // Loads the model at `path`, checks its skins draw from the sheet, and
    // drives it as a unit of that side.
    void CheckModel(const std::string& path, bool isEnemy, bool needsFirePoint) {
        // A failed ASSERT in this method leaves only this method: the caller goes on with the next
        // model, and the shortfall shows in the final count.
        SCOPED_TRACE(path);
        const auto asset = Engine::SkeletonDataAsset::LoadFromResources(path, sprites);
        ASSERT_TRUE(asset);
        const auto& data = *asset->data();
        EXPECT_GT(data.width(), 0.0f);
        EXPECT_GT(data.height(), 0.0f);
        for (const auto& skin : data.skins()) {
            for (const auto& slot : skin.slots) {
                // An attachment only names its sprite, so a name the sheet does not cut is found
                // here by looking up each one.
                for (const auto& attachment : slot)
                    EXPECT_TRUE(asset->FindSprite(attachment.sprite)) << attachment.sprite;
            }
        }
        // The motion names come from the same table the battle uses, so a motion added there is
        // demanded of every model at once.
        for (const auto& [state, motion] : Quarn::View::Chara::SkeletonMotion::GetSkeletonMotions()) {
            EXPECT_TRUE(data.FindAnimation(motion.MotionName)) << "no " << motion.MotionName;
        }
        auto graphic =
            Engine::GameObject::Create<Engine::RectTransform>("Model")->AddComponent<Engine::SkeletonGraphic>();
        graphic->SetSkeletonDataAsset(asset);
        Quarn::View::Chara::SkeletonChangeMotion motion(graphic, isEnemy);
        std::vector<Engine::Vector2> sizes;
        // Subscribed before Initialize, so that a size sent while it runs is caught. Exactly one
        // is expected; a second would resize the collider again.
        auto listening =
            motion.OnInitializedSize().Subscribe([&](const Engine::Vector2& size) { sizes.push_back(size); });
        motion.Initialize();
        ASSERT_EQ(sizes.size(), 1u);
        // The product is zero as soon as either side is zero, so one check covers both.
        EXPECT_GT(sizes[0].x * sizes[0].y, 0.0f) << "the collider takes this size";
        if (needsFirePoint) {
            motion.SetFireTransform();
            ASSERT_TRUE(motion.FireTransform());
            EXPECT_EQ(motion.FireTransform()->gameObject()->name(), "ArrowExit");
        }
        motion.ChangeMotion(UnitState::STATE_ATTACK);
        // No time passes between the request and this check, so the new animation has to be
        // current on track 0 at once.
        EXPECT_EQ(graphic->animationState()->GetCurrent(0)->Animation().name, "Attack");
        Engine::Object::Destroy(graphic->gameObject());
        // Reached only when no ASSERT ended the method early; failed EXPECT checks still count the
        // model as visited.
        ++checked;
    }

    // The order of these members matters. The log is built before the runtime and destroyed after
    // it, so it is there for the runtime's whole life. The clock must exist before the runtime
    // that is constructed with it, and the sprites are released before the runtime goes.
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR}};
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    int checked = 0;
};

TEST_F(SampleModels, EveryUnitEveryStageEnemyAndTheBastionHaveAModelTheBattleLoads) {
    const auto path = [](int imageId) {
        return Engine::Format(AppBattle::Units::UnitInstanceCreator::TemplatePathFormat, imageId);
    };
    // Any unit of the roster may be in a deck.
    std::set<int> allies;
    // A set, because units may share an image; each model is then checked once per side.
    for (const auto& unit : Units::GetInstance().GetList()) allies.insert(unit.SkeletonImageId);
    std::set<int> enemies;
    for (const auto& s : AllStages()) {
        for (const auto& enemy : s.enemies) {
            const auto row = UnitEnemies::Get(enemy->EnemyId());
            ASSERT_TRUE(row) << s.name;
            // The stage names an enemy id, and the image comes from that enemy's own row, so the
            // two numbers need not be equal.
            enemies.insert(row->SkeletonImageId);
        }
    }
    // Keeps the special case in the sample: without such a unit, confusing the two image ids could
    // go unnoticed.
    EXPECT_TRUE(allies.count(2011)) << "a unit whose motion image differs from its picture";
    // An image used on both sides is driven twice, once as an ally and once as an enemy, since the
    // side is passed on to the motion.
    for (const int id : allies) CheckModel(path(id), false, true);
    for (const int id : enemies) CheckModel(path(id), true, true);
    // The Bastion has one fixed path instead of an image id, and is the only model here not asked
    // for a fire point.
    CheckModel(AppBattle::Units::BastionInstanceCreator::TemplatePath, false, false);
    // The extra one is the Bastion: 5 ally images and 3 enemy images make 9.
    EXPECT_EQ(checked, static_cast<int>(allies.size() + enemies.size()) + 1);
    // Reads everything captured since the fixture was built, the loading in SetUp included.
    // Warnings are let through; a single error fails the test with its message.
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.type, Engine::LogType::Error) << entry.message;
    }
}

} // namespace
