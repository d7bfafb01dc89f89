#include "tests/src/Data/Master/Base/TestTables.h"

#include "src/Data/Master/Base/JsonAccess.h"
#include "src/Data/Master/Base/JsonUtils.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MasterBaseTests::Chapter;
using MasterBaseTests::ChapterRow;
using MasterBaseTests::ChapterTable;
using MasterBaseTests::Mode;
using MasterBaseTests::StageRow;
using MasterBaseTests::StageTable;

TEST(MasterJson, ListJsonIsTheBareArrayWithFieldsInDeclarationOrder) {
    ChapterTable chapters;
    EXPECT_EQ(chapters.GetListJson(), "[]");
    ASSERT_TRUE(chapters.LoadLocalData(R"([{"Name":"序章","ChapterId":1},{"ChapterId":2}])"));
    EXPECT_EQ(chapters.GetListJson(), R"([{"ChapterId":1,"Name":"序章"},{"ChapterId":2,"Name":""}])");

    StageTable stages;
    auto row = std::make_shared<StageRow>();
    row->ChapterId = 1;
    row->StageId = 2;
    row->StageMode = Mode::VeryHard;
    row->IsBoss = true;
    row->TotalExp = 4'294'967'295u;
    row->Point = 18'446'744'073'709'551'615u;
    row->Rate = 0.1f;
    row->Pattern = "\xC2\xA5"
                   "d";
    row->SetSecret(-7);
    stages.Import({row});
    EXPECT_EQ(stages.GetListJson(), R"([{"ChapterId":1,"StageId":2,"StageMode":3,"IsBoss":true,"TotalExp":4294967295,)"
                                    R"("Point":18446744073709551615,"Rate":0.1,"Pattern":"¥d","m_Secret":-7}])");
}

TEST(MasterJson, TextsRoundTripWithEscapesAndInvalidUtf8BecomesTheReplacementCharacter) {
    ChapterTable table;
    table.Import({Chapter(1, "改行\n\"引用\"\t\\\x01 😀"), Chapter(2, "bad \xFF byte")});
    const std::string json = table.GetListJson();
    EXPECT_NE(json.find(R"(改行\n\"引用\"\t\\\u0001 😀)"), std::string::npos) << json;

    ChapterTable back;
    ASSERT_TRUE(back.LoadLocalData(json));
    EXPECT_EQ(back.GetList()[0].Name, "改行\n\"引用\"\t\\\x01 😀");
    EXPECT_EQ(back.GetList()[1].Name, "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(back.GetListJson(), json);
}

TEST(MasterJson, LoadingATextKeepsEveryRowInTextOrderRepeatedKeysIncluded) {
    ChapterTable table;
    table.Import({Chapter(9, "old")});
    ASSERT_TRUE(table.LoadLocalData(R"([{"ChapterId":2,"Name":"a"},{"ChapterId":1},{"ChapterId":2,"Name":"b"}])"));
    ASSERT_EQ(table.GetList().size(), 3u);
    EXPECT_EQ(table.GetData(2)->Name, "a");
    EXPECT_EQ(table.GetList()[2].Name, "b");
    EXPECT_FALSE(table.Contains(9));
}

TEST(MasterJson, AfterReadStepRunsOnEveryRowRead) {
    StageTable table;
    ASSERT_TRUE(table.LoadLocalData(R"([{"StageId":1,"Pattern":"\u00a5w+"},{"StageId":2,"Pattern":"plain"}])"));
    EXPECT_EQ(table.GetList()[0].RealPattern, "\\w+");
    EXPECT_EQ(table.GetList()[0].AfterReadRuns, 1);
    EXPECT_EQ(table.GetList()[1].RealPattern, "plain");
}

struct Accepted {
    const char* name;
    const char* text;
    std::string expected; // GetListJson after loading
};

class MasterJsonAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(MasterJsonAccepts, ReadsTheRowsAsTheRecordRulesSay) {
    TestSupport::LogCapture log;
    StageTable table;
    ASSERT_TRUE(table.LoadLocalData(GetParam().text));
    EXPECT_EQ(table.GetListJson(), GetParam().expected);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

constexpr const char* kDefaults =
    R"({"ChapterId":0,"StageId":0,"StageMode":1,"IsBoss":false,"TotalExp":0,"Point":0,"Rate":0,"Pattern":"","m_Secret":0})";

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterJsonAccepts,
    ::testing::Values(
        Accepted{"EmptyArray", "[]", "[]"},
        Accepted{"MissingMembersKeepTheirDefaults", "[{}]", std::string("[") + kDefaults + "]"},
        Accepted{"NullMembersKeepTheirDefaults", R"([{"StageMode":null,"Pattern":null}])",
                 std::string("[") + kDefaults + "]"},
        Accepted{
            "UnknownMembersAreIgnored", R"([{"stageid":5,"Extra":{"a":[1]},"StageId":2}])",
            R"([{"ChapterId":0,"StageId":2,"StageMode":1,"IsBoss":false,"TotalExp":0,"Point":0,"Rate":0,"Pattern":"","m_Secret":0}])"},
        Accepted{
            "WholeNumbersWrittenAsFractionsOrExponents", R"([{"StageId":7.0,"TotalExp":1e3}])",
            R"([{"ChapterId":0,"StageId":7,"StageMode":1,"IsBoss":false,"TotalExp":1000,"Point":0,"Rate":0,"Pattern":"","m_Secret":0}])"},
        Accepted{
            "EnumerationValuesOutsideTheNamedOnes", R"([{"StageMode":99}])",
            R"([{"ChapterId":0,"StageId":0,"StageMode":99,"IsBoss":false,"TotalExp":0,"Point":0,"Rate":0,"Pattern":"","m_Secret":0}])"},
        Accepted{
            "ExtremesOfEachRange",
            R"([{"ChapterId":-2147483648,"StageId":2147483647,"TotalExp":4294967295,"Point":18446744073709551615}])",
            R"([{"ChapterId":-2147483648,"StageId":2147483647,"StageMode":1,"IsBoss":false,"TotalExp":4294967295,"Point":18446744073709551615,"Rate":0,"Pattern":"","m_Secret":0}])"},
        Accepted{
            "NullRowsAreLeftOut", R"([null,{"StageId":3}])",
            R"([{"ChapterId":0,"StageId":3,"StageMode":1,"IsBoss":false,"TotalExp":0,"Point":0,"Rate":0,"Pattern":"","m_Secret":0}])"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rejected {
    const char* name;
    const char* text;
    const char* named; // in the error message
};

class MasterJsonRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(MasterJsonRejects, WithALoggedErrorAndTheTableUnchanged) {
    TestSupport::LogCapture log;
    StageTable table;
    ASSERT_TRUE(table.LoadLocalData(R"([{"StageId":42}])"));
    EXPECT_FALSE(table.LoadLocalData(GetParam().text));
    ASSERT_EQ(table.GetList().size(), 1u);
    EXPECT_EQ(table.GetList()[0].StageId, 42);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Master table Stages")) << GetParam().text;
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, GetParam().named)) << log.Entries().back().message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterJsonRejects,
    ::testing::Values(
        Rejected{"NotJson", "Tb5xNc2q", "parse error"},
        Rejected{"CutShort", R"([{"StageId":1},{"StageId")", "parse error"},
        Rejected{"AnObjectInsteadOfAnArray", R"({"Items":[]})", "expected an array, found an object"},
        Rejected{"TheNullText", "null", "expected an array, found null"},
        Rejected{"ARowThatIsNoObject", R"([{"StageId":1},5])", "[1]: expected an object"},
        Rejected{"AnIntegerAsText", R"([{"StageId":"1"}])", "[0].StageId: expected a 32-bit integer, found a text"},
        Rejected{"AnIntegerPastItsRange", R"([{"StageId":2147483648}])", "[0].StageId: expected a 32-bit integer"},
        Rejected{"AFraction", R"([{"StageId":7.5}])", "found the number 7.5"},
        Rejected{"ANegativeUnsigned", R"([{"TotalExp":-1}])", "[0].TotalExp: expected an unsigned 32-bit integer"},
        Rejected{"AFlagAsNumber", R"([{"IsBoss":1}])", "[0].IsBoss: expected true or false"},
        Rejected{"ATextAsNumber", R"([{},{"Pattern":5}])", "[1].Pattern: expected a text"},
        Rejected{"AnEnumerationPastItsRange", R"([{"StageMode":4294967296}])", "[0].StageMode"},
        Rejected{"ANumberPastTheFloatRange", R"([{"Rate":1e39}])", "[0].Rate: expected a finite 32-bit number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MasterJson, LoadingTheEmptyTextDoesNothing) {
    TestSupport::LogCapture log;
    ChapterTable table;
    ASSERT_TRUE(table.LoadLocalData(R"([{"ChapterId":1}])"));
    EXPECT_FALSE(table.LoadLocalData(""));
    EXPECT_EQ(table.GetList().size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(MasterJson, ImportOfADownloadTakesTheRowsListedUnderTheTableName) {
    TestSupport::LogCapture log;
    ChapterTable table;
    const auto result = App::JsonValue::Parse(
        R"({"LimitSettings":[{"Name":"x"}],"Chapters":[{"ChapterId":3,"Name":"c"},{"ChapterId":3}],"Stages":null})");
    EXPECT_TRUE(table.Import(result));
    EXPECT_EQ(table.GetListJson(), R"([{"ChapterId":3,"Name":"c"},{"ChapterId":3,"Name":""}])");

    // The base form: a bare row list.
    EXPECT_TRUE(table.Import(App::JsonValue::Parse(R"([{"ChapterId":4}])")));
    EXPECT_EQ(table.GetListJson(), R"([{"ChapterId":4,"Name":""}])");

    // No object at all, or null: nothing happens.
    EXPECT_FALSE(table.Import(App::JsonValue()));
    EXPECT_FALSE(table.Import(App::JsonValue::Parse("null")));
    EXPECT_EQ(table.GetList().size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(MasterJson, ImportOfADownloadWithoutReadableRowsForTheTableLeavesItUnchanged) {
    for (const char* result : {R"({"Stages":[]})", R"({"Chapters":null})", R"({"Chapters":{"ChapterId":1}})",
                               R"({"Chapters":[{"ChapterId":true}]})"}) {
        TestSupport::LogCapture log;
        ChapterTable table;
        ASSERT_TRUE(table.LoadLocalData(R"([{"ChapterId":1}])"));
        EXPECT_FALSE(table.Import(App::JsonValue::Parse(result))) << result;
        EXPECT_EQ(table.GetListJson(), R"([{"ChapterId":1,"Name":""}])") << result;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Master table Chapters")) << result;
    }
}

TEST(JsonUtils, ListsAndWrappers) {
    using List = std::vector<ChapterRow>;
    EXPECT_EQ(App::JsonUtils::SerializeList(List{}), "[]");
    const auto empty = App::JsonUtils::DeserializeList<List>("[]");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    App::JsonUtils::Wrapper<List> wrapper;
    wrapper.Items.push_back(MasterBaseTests::ChapterValue(1, "a"));
    EXPECT_EQ(App::JsonUtils::Serialize(wrapper), R"({"Items":[{"ChapterId":1,"Name":"a"}]})");
    const auto back =
        App::JsonUtils::Deserialize<App::JsonUtils::Wrapper<List>>(R"({"Items":[{"ChapterId":1,"Name":"a"}]})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Items.at(0).Name, "a");

    TestSupport::LogCapture log;
    EXPECT_FALSE(App::JsonUtils::DeserializeList<List>("[]]").has_value());
    EXPECT_FALSE(App::JsonUtils::DeserializeList<List>(R"([], "Other": 1)").has_value())
        << "the text cannot close the list early";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}

} // namespace
