#include "tests/src/Data/MasterModel/SampleMasterData.h"

#include "src/Data/MasterModel/NgWord/NgWordChanges.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MasterTablesATests {
namespace {

using Quarn::Domain::MasterModel::NgWordChanges;
using Quarn::Domain::MasterModel::NgWordChangesData;

struct Rule {
    std::string target;
    std::string change;
};

// The shared table holding exactly these rules, in this order.
NgWordChanges& WithRules(const std::vector<Rule>& rules) {
    NgWordChanges::Rows rows;
    std::int32_t id = 1;
    for (const Rule& rule : rules) {
        rows.push_back(std::make_shared<NgWordChangesData>(id++, rule.target, rule.change));
    }
    auto& table = NgWordChanges::GetInstance();
    table.Import(std::move(rows));
    return table;
}

TEST(NgWordChanges, YenSignsInAPatternBecomeBackslashes) {
    struct Case {
        std::string target;
        std::string real;
    };
    for (const Case& c : {Case{"¥d+", "\\d+"}, Case{"a¥¥b", "a\\\\b"}, Case{"abc", "abc"}, Case{"", ""},
                          Case{"\\s", "\\s"}, Case{"￥", "￥"}}) {
        EXPECT_EQ(NgWordChangesData(1, c.target, "").RealTargetStr, c.real) << c.target;
    }
    // The same after reading the rows from their text.
    auto& table = NgWordChanges::GetInstance();
    ASSERT_TRUE(table.LoadLocalData(R"([{"Id":5,"TargetStr":"¥w¥s","ChangeStr":"x"}])"));
    EXPECT_EQ(table.GetList()[0].RealTargetStr, "\\w\\s");
    EXPECT_EQ(table.GetList()[0].GetTargetStr(), "¥w¥s");
    EXPECT_EQ(table.ReplaceNgWords("a b"), "xb");
}

// The sample rules: trim, squeeze blanks, then the words, each on the result of
// the one before.
TEST(NgWordChanges, RulesApplyInTableOrderEachOnThePreviousResult) {
    auto& table = NgWordChanges::GetInstance();
    LoadSample(table);
    EXPECT_EQ(table.CompiledRuleCount(), 4u);
    struct Case {
        std::string typed;
        std::string shown;
    };
    for (const Case& c : {Case{"  Admin   運営さん ", "***** **さん"}, Case{"ADMINISTRATOR", "*****ISTRATOR"},
                          Case{"ユニット", "ユニット"}, Case{"", ""}, Case{"   ", ""}}) {
        EXPECT_EQ(table.ReplaceNgWords(c.typed), c.shown) << c.typed;
    }
    // Each rule sees the previous one's result: the second rule's output feeds the third.
    WithRules({{"a", "b"}, {"b", "c"}});
    EXPECT_EQ(table.ReplaceNgWords("ab"), "cc");
}

// Replacement texts as the server writes them.
TEST(NgWordChanges, ReplacementTextsFollowTheServersDialect) {
    struct Case {
        std::string pattern;
        std::string change;
        std::string typed;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"(\\w)(\\d)", "$2$1", "a1b2", "1a2b"},
        {"(\\w)(\\d)", "${2}-${1}", "a1", "1-a"},
        {"(?<word>ng)", "[${word}]", "ngx", "[ng]x"},
        {"b", "<$&|$0>", "abc", "a<b|b>c"},
        {"b", "[$`|$']", "abc", "a[a|c]c"},
        {"b", "$_", "abc", "aabcc"},
        {"(a)(b)?", "$+", "ac", "c"},
        {"(a)(b)?", "[$2]", "a", "[]"},
        {"a", "$$1", "a", "$1"},
        {"a", "$1", "a", "$1"},
        {"(a)", "$10", "a", "$10"},
        {"a", "${nope}", "a", "${nope}"},
        {"a", "$x$", "a", "$x$"},
        {"x*", "-", "abc", "-a-b-c-"},
        {"a*", "-", "baaac", "-b--c-"},
        {"\\w+", "#", "ユニット 1", "# #"},
        {"\\d", "#", "１2", "##"},
        {"(?i)é", "e", "ÉéE", "eeE"},
        {"^a|b$", "_", "ab\n", "__\n"},
        {"a.b", "_", "a\nb axb", "a\nb _"},
        {"\\u30E6", "yu", "ユ", "yu"},
        {"\\x41", "a", "ABA", "aBa"},
    };
    for (const Case& c : cases) {
        WithRules({{c.pattern, c.change}});
        EXPECT_EQ(NgWordChanges::GetInstance().ReplaceNgWords(c.typed), c.shown)
            << c.pattern << " -> " << c.change << " over " << c.typed;
    }
}

TEST(NgWordChanges, APatternThatDoesNotCompileIsLeftOutAndLogged) {
    TestSupport::LogCapture log;
    auto& table = WithRules({{"(", "x"}, {"(?<open-close>x)", "x"}, {"\\C", "x"}, {"b", "c"}});
    EXPECT_EQ(table.CompiledRuleCount(), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "rule 1 does not compile"));
    EXPECT_EQ(table.ReplaceNgWords("abc"), "acc");
}

// A pattern that backtracks exponentially over a long name stops at the match
// bound: that rule leaves the text as it was, the next rule still applies.
TEST(NgWordChanges, ABacktrackingPatternStopsAtTheBoundAndLeavesTheTextToTheNextRule) {
    TestSupport::LogCapture log;
    auto& table = WithRules({{"^(a+)+$", "x"}, {"(a|aa)+$", "y"}, {"!", "?"}});
    const std::string typed = std::string(5000, 'a') + "!";
    EXPECT_EQ(table.ReplaceNgWords(typed), std::string(5000, 'a') + "?");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "rule 1 stopped"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "rule 2 stopped"));
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "rule 3"));
}

// "$_" copies the whole text at every match: a rule may not blow a long name up
// without bound; it stops, and the next rule still applies.
TEST(NgWordChanges, AReplacementThatGrowsTheTextWithoutBoundStops) {
    TestSupport::LogCapture log;
    auto& table = WithRules({{"a", "$_"}, {"!", "?"}});
    EXPECT_EQ(table.ReplaceNgWords("aa!"), "aa?aa??");
    const std::string typed = std::string(2000, 'a') + "!";
    EXPECT_EQ(table.ReplaceNgWords(typed), std::string(2000, 'a') + "?");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "rule 1 stopped"));
}

TEST(NgWordChanges, InvalidUtf8InTheTypedTextReadsAsReplacementCharacters) {
    auto& table = WithRules({{"\\uFFFD", "?"}, {"a", "b"}});
    EXPECT_EQ(table.ReplaceNgWords("a\xFF"
                                   "a\xC3"),
              "b?b?");
}

TEST(NgWordChanges, EveryImportRecompilesAndDeletingLeavesNoRule) {
    auto& table = WithRules({{"a", "b"}});
    ASSERT_TRUE(table.LoadLocalData(R"([{"Id":1,"TargetStr":"c","ChangeStr":"d"}])"));
    EXPECT_EQ(table.ReplaceNgWords("ac"), "ad");

    // A merge overwrites the row of id 1 and appends id 2.
    NgWordChanges::Rows incoming;
    incoming.push_back(std::make_shared<NgWordChangesData>(1, "a", "e"));
    incoming.push_back(std::make_shared<NgWordChangesData>(2, "e", "f"));
    table.Import(std::move(incoming), false);
    EXPECT_EQ(table.GetList()[0].RealTargetStr, "a");
    EXPECT_EQ(table.ReplaceNgWords("ac"), "fc");

    table.DeleteData();
    EXPECT_EQ(table.CompiledRuleCount(), 0u);
    EXPECT_EQ(table.ReplaceNgWords("ac"), "ac");
}

} // namespace
} // namespace MasterTablesATests
