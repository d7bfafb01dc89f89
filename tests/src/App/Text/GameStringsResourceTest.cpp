// The game's own text resource: a line for every key, and placeholders that match
// the arguments the screens pass.

#include "src/App/Text/GameStrings.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using Key = GameStrings::Key;

// The highest placeholder index of a text, plus one; 0 without placeholders.
int PlaceholderCount(const std::string& text) {
    // Group 1 is the index; an alignment such as ",5" and a format such as ":N0" may follow it.
    // Braces without a number directly after them are not counted.
    static const std::regex item(R"(\{(\d+)(,[^}:]*)?(:[^}]*)?\})");
    int count = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it) {
        // The highest index counts, not the number of placeholders: "{1} {0}" gives max(0, 2) = 2
        // and then max(2, 1) = 2, while "{0} {0}" gives 1.
        count = std::max(count, std::stoi((*it)[1].str()) + 1);
    }
    return count;
}

class GameStringsResourceTest : public ::testing::Test {
protected:
    // The table is shared by the whole process and loaded on first use. Dropping it here makes
    // this test read the game's resource, not a table left by an earlier test.
    GameStringsResourceTest() { GameStrings::Reload(); }
    // Drops the table again, so that later tests with other resources do not see this one.
    ~GameStringsResourceTest() override { GameStrings::Reload(); }

    TestSupport::LogCapture log;
    // Points the runtime at the game's real resource folder, so an edit to the text file can fail
    // these tests without a change to the code.
    AppTest::ManualRuntime runtime{QUARN_RESOURCES_DIR};
};

TEST_F(GameStringsResourceTest, EveryKeyHasAText) {
    GameStrings::CheckStrings();
    // CheckStrings logs one line per key and throws at a missing one, so KeyCount lines mean that
    // it got to the end.
    EXPECT_EQ(log.Count(Engine::LogType::Log), static_cast<std::size_t>(GameStrings::KeyCount));
    EXPECT_EQ(GameStrings::GetInstance().Count(), static_cast<std::size_t>(GameStrings::KeyCount));
    // A line such as "DayLabel," counts as an entry with an empty text, so the counts above would
    // accept it; here every text is looked at.
    for (int i = 0; i < GameStrings::KeyCount; ++i) {
        EXPECT_FALSE(GameStrings::GetString(static_cast<Key>(i)).empty()) << GameStrings::KeyName(static_cast<Key>(i));
    }
}

// Keys that the screens format, with the number of arguments they pass; every other
// text is shown as it stands and must hold no placeholder.
TEST_F(GameStringsResourceTest, PlaceholdersMatchTheArgumentsPassed) {
    // The number must equal the highest index plus one. A text that leaves out its last argument
    // fails too, although formatting would ignore the surplus argument: with 3 expected, a text
    // that ends at {1} gives 2. A skipped index in the middle is not noticed, since {0} and {2}
    // still give 3.
    const std::map<Key, int> formatted = {
        {Key::NotEnoughStaminaMessageFormat, 1},
        {Key::UserNotFoundErrorMessageFormat, 1},
        {Key::AlreadyTakeoverErrorMessageFormat, 1},
        {Key::UserTakeoverBothErrorMessageFormat, 1},
        {Key::ShopBuySuccessTitleFormat, 1},
        {Key::ShopBuySuccessMessageFormat, 1},
        {Key::ShopExchangeSuccessmessageFormat, 1},
        {Key::FormatShopBuyFailedMessage, 3},
        {Key::FriendHistoryTextMessageFormat, 1},
        {Key::FirstAssetDownloadMessage, 1},
        {Key::AssetDownloadMessage, 1},
        {Key::ConfirmCharaExchange, 2},
        {Key::DefaultTeamName, 1},
        {Key::StrategyAttackStatusEffect, 1},
        {Key::StrategyChargeSpeedStatusEffect, 1},
        {Key::SortieCostPointMaxStatusEffect, 1},
        {Key::SortieCostPointChargeSpeedStatusEffect, 1},
        {Key::EventBossBattleSkipConditionsMessage, 1},
        {Key::SkillTextTargetRandomAlly, 1},
        {Key::SkillTextTargetFrontAlly, 1},
        {Key::SkillTextTargetUnit, 1},
        {Key::SkillTextTargetAffiliation, 1},
        {Key::SkillTextTargetRandomEnemy, 1},
        {Key::SkillTextTargetFrontEnemy, 1},
        {Key::SkillTextTargetAffiliationEnemy, 1},
        {Key::SkillTextStartTriggerHp, 1},
        {Key::SkillTextStartTriggerTime, 1},
        {Key::SkillTextStartTriggerUnit, 1},
        {Key::SkillTextStartTriggerUnitEnemy, 1},
        {Key::SkillTextStartTriggerAffiliation, 1},
        {Key::SkillTextStartTriggerAffiliationEnemy, 1},
        {Key::SkillTextEndTriggerTime, 1},
        {Key::SkillTextEndTriggerCount, 1},
        {Key::SkillTextEffectAttackUp, 1},
        {Key::SkillTextEffectAttackUpToMelee, 1},
        {Key::SkillTextEffectAttackUpToRanged, 1},
        {Key::SkillTextEffectAttackDown, 1},
        {Key::SkillTextEffectHpUp, 1},
        {Key::SkillTextEffectSpeedUp, 1},
        {Key::SkillTextEffectAntiDamage, 1},
        {Key::SkillTextEffectAntiDamageFromMelee, 1},
        {Key::SkillTextEffectAntiDamageFromRanged, 1},
        {Key::SkillTextEffectCriticalUp, 1},
        {Key::SkillTextEffectKnockBackDown, 1},
        {Key::SkillTextEffectKnockBackAttackUp, 1},
        {Key::SkillTextEffectKnockBackResistUp, 1},
        {Key::SkillTextEffectAntiKnockBackFromRanged, 1},
        {Key::SkillTextEffectSpeedDown, 1},
        {Key::SkillTextEffectReceiveDamageUp, 1},
        {Key::SkillTextEffectDirectDamage, 1},
        {Key::SkillTextEffectAvoid, 1},
        {Key::SkillTextEffectHeal, 1},
        {Key::SkillNumberText, 1},
        {Key::EndDateTimeText, 2},
        {Key::RemainingDateTimeText, 2},
        {Key::SurvivalConfirmTitleText, 2},
        {Key::UnitReleaseMessage, 2},
    };
    // Goes through all keys and not just the map, so a placeholder in a text that is shown
    // unformatted is found as well. A new key whose text takes arguments therefore needs an entry
    // above.
    for (int i = 0; i < GameStrings::KeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        const auto found = formatted.find(key);
        const int expected = found == formatted.end() ? 0 : found->second;
        EXPECT_EQ(PlaceholderCount(GameStrings::GetString(key)), expected) << GameStrings::KeyName(key);
    }
    // Counting does not show that a text really formats, so two texts go through the formatter
    // with arguments of the kinds used: three strings, and a float.
    EXPECT_NO_THROW(GameStrings::GetStringFormat(Key::FormatShopBuyFailedMessage, "ダイヤ100個", "\n", "キャンセル"));
    EXPECT_NO_THROW(GameStrings::GetStringFormat(Key::SkillTextEndTriggerTime, 1.5f));
}

} // namespace
