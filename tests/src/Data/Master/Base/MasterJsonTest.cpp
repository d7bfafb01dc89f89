/*
 * Exercises how master tables are written as JSON and read back, from a stored text or from a
 * download. A stored text goes first to the On-Demand reader, RecordSimdJson, which reads it,
 * rejects it at a member or leaves it to RecordJson; the agreement cases hold the two readers
 * against each other. Large texts can also be read in ranges that are joined by Finish(), and must
 * give the same rows or the same rejection as a whole read. A load that fails leaves the table as
 * it was, so many cases put a row in first and look for it afterwards.
 */
#include "tests/src/Data/Master/Base/TestTables.h"

#include "src/Data/Master/Base/JsonAccess.h"
#include "src/Data/Master/Base/JsonUtils.h"
#include "src/Data/Master/Base/RecordSimdJson.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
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
    // The first row has its members in the opposite order, so the output below shows that the
    // order comes from the record's fields and not from the text.
    ASSERT_TRUE(chapters.LoadLocalData(R"([{"Name":"序章","ChapterId":1},{"ChapterId":2}])"));
    EXPECT_EQ(chapters.GetListJson(), R"([{"ChapterId":1,"Name":"序章"},{"ChapterId":2,"Name":""}])");

    StageTable stages;
    auto row = std::make_shared<StageRow>();
    row->ChapterId = 1;
    row->StageId = 2;
    row->StageMode = Mode::VeryHard;
    row->IsBoss = true;
    // This and the next value are the largest of 32 and 64 unsigned bits. The second would be
    // rounded if it passed through a double on its way out.
    row->TotalExp = 4'294'967'295u;
    row->Point = 18'446'744'073'709'551'615u;
    // Has to come out as 0.1, the short form that reads back as the same float, and not with the
    // extra digits it gets when widened to a double.
    row->Rate = 0.1f;
    row->Pattern = "\xC2\xA5"
                   "d";
    row->SetSecret(-7);
    stages.Import({row});
    // The enumeration is written as its number, VeryHard as 3, and the private m_Secret appears
    // because it is one of the record's fields. RealPattern is derived after reading and is not
    // written.
    EXPECT_EQ(stages.GetListJson(), R"([{"ChapterId":1,"StageId":2,"StageMode":3,"IsBoss":true,"TotalExp":4294967295,)"
                                    R"("Point":18446744073709551615,"Rate":0.1,"Pattern":"¥d","m_Secret":-7}])");
}

TEST(MasterJson, TextsRoundTripWithEscapesAndInvalidUtf8BecomesTheReplacementCharacter) {
    ChapterTable table;
    // The byte FF occurs in no valid UTF-8 text. Writing turns it into U+FFFD, the bytes EF BF BD,
    // while the valid characters around it stay.
    table.Import({Chapter(1, "改行\n\"引用\"\t\\\x01 😀"), Chapter(2, "bad \xFF byte")});
    const std::string json = table.GetListJson();
    EXPECT_NE(json.find(R"(改行\n\"引用\"\t\\\u0001 😀)"), std::string::npos) << json;

    ChapterTable back;
    ASSERT_TRUE(back.LoadLocalData(json));
    EXPECT_EQ(back.GetList()[0].Name, "改行\n\"引用\"\t\\\x01 😀");
    EXPECT_EQ(back.GetList()[1].Name, "bad \xEF\xBF\xBD byte");
    // The bad byte was already replaced in the first writing, so a second round changes nothing.
    EXPECT_EQ(back.GetListJson(), json);
}

TEST(MasterJson, LoadingATextKeepsEveryRowInTextOrderRepeatedKeysIncluded) {
    ChapterTable table;
    table.Import({Chapter(9, "old")});
    // Key 2 occurs twice: the lookup gives "a", the first, while "b" still stands at index 2 of
    // the list.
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
    // Exactly once for each row; running the step both while reading and while storing would give
    // 2.
    EXPECT_EQ(table.GetList()[0].AfterReadRuns, 1);
    EXPECT_EQ(table.GetList()[1].RealPattern, "plain");
}

// The expected text lists all the fields, so a case also shows that members it does not mention
// were left alone.
struct Accepted {
    const char* name;
    const char* text;
    std::string expected; // GetListJson after loading
};

class MasterJsonAccepts : public ::testing::TestWithParam<Accepted> {};

// Being accepted also means that no error is logged, even where members are unknown or null.
TEST_P(MasterJsonAccepts, ReadsTheRowsAsTheRecordRulesSay) {
    TestSupport::LogCapture log;
    StageTable table;
    ASSERT_TRUE(table.LoadLocalData(GetParam().text));
    EXPECT_EQ(table.GetListJson(), GetParam().expected);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// A stage row into which nothing was read. StageMode starts at 1, so a null that wrote zero
// instead of keeping the default would show.
constexpr const char* kDefaults =
    R"({"ChapterId":0,"StageId":0,"StageMode":1,"IsBoss":false,"TotalExp":0,"Point":0,"Rate":0,"Pattern":"","m_Secret":0})";

// Numbers are judged by value, not by spelling: 7.0 is read as 7 and 1e3 as 1000. An enumeration
// accepts numbers without a name, such as 99. Member names match exactly, so "stageid" is an
// unknown member and only "StageId":2 counts.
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

// The last field is a part of the logged message: the place of the fault, the wording or both.
struct Rejected {
    const char* name;
    const char* text;
    const char* named; // in the error message
};

class MasterJsonRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(MasterJsonRejects, WithALoggedErrorAndTheTableUnchanged) {
    TestSupport::LogCapture log;
    StageTable table;
    // This row has to survive. Some rejected texts begin with a good row, which must not reach the
    // table either.
    ASSERT_TRUE(table.LoadLocalData(R"([{"StageId":42}])"));
    EXPECT_FALSE(table.LoadLocalData(GetParam().text));
    ASSERT_EQ(table.GetList().size(), 1u);
    EXPECT_EQ(table.GetList()[0].StageId, 42);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Master table Stages")) << GetParam().text;
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, GetParam().named)) << log.Entries().back().message;
}

// Row numbers in the messages start at 0, so [1].Pattern is in the second row. 2147483648 is one
// past the largest signed 32-bit integer; 4294967296 is 2 to the 32nd and would become 0 if it
// were cut to 32 bits unchecked; 1e39 is past the largest float, about 3.4e38.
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
    // An empty text loads nothing and returns false, but unlike a malformed text it logs no error
    // and keeps the row.
    EXPECT_FALSE(table.LoadLocalData(""));
    EXPECT_EQ(table.GetList().size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(MasterJson, ImportOfADownloadTakesTheRowsListedUnderTheTableName) {
    TestSupport::LogCapture log;
    ChapterTable table;
    // Holds members for three tables. Only "Chapters" concerns this one, so neither the null
    // "Stages" nor the foreign rows matter, and the repeated key 3 is kept as in a forced import.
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

// In turn the table's member is missing, null, an object instead of a list, and a list whose row
// has a member of the wrong type. A null download passes silently, but each of these logs an
// error.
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
    // The wrapper is an ordinary record with a single list member, so it is written and read by
    // the same rules as a row.
    EXPECT_EQ(App::JsonUtils::Serialize(wrapper), R"({"Items":[{"ChapterId":1,"Name":"a"}]})");
    const auto back =
        App::JsonUtils::Deserialize<App::JsonUtils::Wrapper<List>>(R"({"Items":[{"ChapterId":1,"Name":"a"}]})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Items.at(0).Name, "a");

    TestSupport::LogCapture log;
    // Pasted between {"Items": and a closing brace, the second of these texts would form a valid
    // object with an extra member. A list text has to be judged on its own, so both are rejected
    // and each logs one error.
    EXPECT_FALSE(App::JsonUtils::DeserializeList<List>("[]]").has_value());
    EXPECT_FALSE(App::JsonUtils::DeserializeList<List>(R"([], "Other": 1)").has_value())
        << "the text cannot close the list early";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}

// The stored-text reader against RecordJson: what it reads, RecordJson reads the
// same way; what it rejects, RecordJson rejects at the same member; the rest it
// does not read (and the table then reads it with RecordJson).
struct Nested {
    int A = 0;
    std::optional<std::string> B;
    // Gives the names and the order used for both reading and writing; a member not listed here
    // would not take part.
    static constexpr auto Fields() { return App::FieldList(App::Field{"A", &Nested::A}, App::Field{"B", &Nested::B}); }
};

// Brings together kinds of member that go beyond the plain ones of a stage row: a narrow integer,
// a double, lists, an optional value, and records held by pointer and in a list.
struct Wide {
    std::int64_t Big = 0;
    std::uint8_t Small = 0;
    double Ratio = 0.0;
    std::vector<int> Numbers;
    std::vector<std::string> Names;
    std::optional<int> Maybe;
    std::shared_ptr<Nested> Child;
    std::vector<Nested> Children;
    // Not zero, so a reader that cleared a missing member instead of leaving it alone would be
    // noticed.
    int Default = 5;
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Big", &Wide::Big}, App::Field{"Small", &Wide::Small},
                              App::Field{"Ratio", &Wide::Ratio}, App::Field{"Numbers", &Wide::Numbers},
                              App::Field{"Names", &Wide::Names}, App::Field{"Maybe", &Wide::Maybe},
                              App::Field{"Child", &Wide::Child}, App::Field{"Children", &Wide::Children},
                              App::Field{"Default", &Wide::Default});
    }
};

struct Agreement {
    const char* name;
    const char* text;
    // Whether the On-Demand reader leaves the text to RecordJson (it does not
    // read it, whatever RecordJson makes of it).
    bool deferred;
};

class StoredReaderAgrees : public ::testing::TestWithParam<Agreement> {};

// Reads each text as two kinds of row. A member known to one kind is unknown to the other, so
// "Numbers" is skipped over in a stage row and read in a wide one, and one text covers both paths.
TEST_P(StoredReaderAgrees, WithRecordJson) {
    const Agreement& c = GetParam();
    for (const bool asStages : {true, false}) {
        std::string fast;
        std::string slow;
        App::RecordJson::ReadReport fastReport;
        App::RecordJson::ReadReport slowReport;
        App::RecordSimdJson::Outcome outcome{};
        bool slowRead = false;
        if (asStages) {
            StageTable::Rows fastRows;
            StageTable::Rows slowRows;
            outcome = App::RecordSimdJson::ReadList(c.text, fastRows, fastReport);
            slowRead = App::RecordJson::ReadText(c.text, slowRows, slowReport);
            // Comparing the written forms compares all the serialised fields of the rows at once,
            // without needing equality operators.
            fast = App::RecordJson::Write(fastRows);
            slow = App::RecordJson::Write(slowRows);
        } else {
            std::vector<Wide> fastRows;
            std::vector<Wide> slowRows;
            outcome = App::RecordSimdJson::ReadList(c.text, fastRows, fastReport);
            slowRead = App::RecordJson::ReadText(c.text, slowRows, slowReport);
            fast = App::RecordJson::Write(fastRows);
            slow = App::RecordJson::Write(slowRows);
        }
        const char* as = asStages ? "as stage rows" : "as wide rows";
        if (c.deferred) {
            // Here only a claim to have read the text is ruled out. RecordJson's own result is not
            // compared, since the table goes by it anyway.
            EXPECT_NE(outcome, App::RecordSimdJson::Outcome::Read) << as;
            continue;
        }
        // The comparisons below need a decided outcome, either read or rejected, so a text handed
        // back undecided ends the case here.
        ASSERT_NE(outcome, App::RecordSimdJson::Outcome::Fallback) << as;
        EXPECT_EQ(outcome == App::RecordSimdJson::Outcome::Read, slowRead) << as << ": " << slowReport.error;
        // The same member named (the numbers may be written differently).
        EXPECT_EQ(fastReport.error.substr(0, fastReport.error.find(", found")),
                  slowReport.error.substr(0, slowReport.error.find(", found")))
            << as;
        // After a rejection the rows gathered so far may differ, so they are compared only when
        // the text was read.
        if (slowRead) {
            EXPECT_EQ(fast, slow) << as;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredReaderAgrees,
    ::testing::Values(
        Agreement{"Rows", R"([{"StageId":1,"Pattern":"a\u00e9\n\"q\"","Big":-9223372036854775808},{}])", false},
        Agreement{"Whitespace", " [ { \"StageId\" : 1 ,\n\t\"Numbers\" : [ 1 , 2 ] } ] \n", false},
        Agreement{"EscapedKey", R"([{"Stage\u0049d":3,"B\u0069g":4}])", false},
        Agreement{"UnknownMembersOfEveryKind",
                  R"([{"X":{"a":[1,2.5e3,"s",true,false,null,{}]},"Y":[[]],"Z":-0.0,"StageId":2}])", false},
        Agreement{"NullRowsAndElements", R"([null,{"Numbers":[1,null,3],"Names":[null,"n"],"Child":null}])", false},
        Agreement{"NestedRecords", R"([{"Child":{"A":1,"B":"b"},"Children":[{"A":2},{"B":null},null]}])", false},
        Agreement{"WholeFractions", R"([{"StageId":-7.0,"TotalExp":4.294967295e9,"Big":1e18,"Small":2.55E2}])", false},
        Agreement{"ExtremeUnsigned", R"([{"Point":18446744073709551615,"Ratio":18446744073709551615}])", false},
        Agreement{"NegativeZero", R"([{"StageId":-0,"TotalExp":-0,"Small":-0.0}])", false},
        Agreement{"FractionForAnInteger", R"([{},{"Small":0.5}])", false},
        Agreement{"SignedPastItsRange", R"([{"Big":9223372036854775808}])", false},
        Agreement{"UnsignedPastItsRange", R"([{"Point":18446744073709551616}])", false},
        Agreement{"SmallPastItsRange", R"([{"Small":256}])", false},
        Agreement{"NegativeForUnsigned", R"([{"TotalExp":-1.0}])", false},
        Agreement{"WrongTypeDeepInside", R"([{},{"Children":[{"A":1},{"A":"2"}]}])", false},
        Agreement{"WrongTypeInAList", R"([{"Numbers":[1,true]}])", false},
        Agreement{"AnObjectForAList", R"([{"Numbers":{}}])", false},
        Agreement{"AListForAText", R"([{"Pattern":["a"]}])", false}, Agreement{"ARowThatIsAnArray", R"([[]])", false},
        Agreement{"EmptyArray", "[]", false},
        // Left to RecordJson, which decides (and words the message).
        Agreement{"NotJson", "Tb5xNc2q", true}, Agreement{"TheNullText", "null", true},
        Agreement{"AnObject", R"({"Items":[]})", true}, Agreement{"TrailingText", R"([{"StageId":1}] x)", true},
        Agreement{"TwoArrays", "[][]", true}, Agreement{"CutShort", R"([{"StageId":1},{"StageId")", true},
        Agreement{"MissingComma", R"([{"StageId":1}{"StageId":2}])", true},
        Agreement{"TrailingComma", R"([{"StageId":1},])", true},
        Agreement{"BadLiteralInAnUnknownMember", R"([{"X":tru,"StageId":1}])", true},
        Agreement{"BadNumberInAnUnknownMember", R"([{"X":[01],"StageId":1}])", true},
        Agreement{"BadEscapeInAnUnknownMember", R"([{"X":"\q"}])", true},
        Agreement{"RawControlCharacterInAText", "[{\"Pattern\":\"a\tb\"}]", true},
        Agreement{"RawControlCharacterInAnUnknownText", "[{\"X\":\"a\nb\"}]", true},
        Agreement{"LoneHighSurrogate", R"([{"Pattern":"\ud800"}])", true},
        Agreement{"LoneLowSurrogate", R"([{"Pattern":"\udc00"}])", true},
        Agreement{"InvalidUtf8", "[{\"Pattern\":\"\xFF\"}]", true},
        Agreement{"ByteOrderMark", "\xEF\xBB\xBF[{\"StageId\":1}]", true},
        Agreement{"RepeatedMember", R"([{"StageId":"x","StageId":1,"Big":2,"Big":3}])", true},
        Agreement{"NumberPastADouble", R"([{"Ratio":1e400}])", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The table's view of the texts marked as deferred above: it hands them to RecordJson, whose
// answer then counts.
TEST(MasterJson, AStoredTextLeftToRecordJsonLoadsAsRecordJsonReadsIt) {
    TestSupport::LogCapture log;
    StageTable table;
    // The first value has the wrong type, but a later one replaces it, so the row loads with 4.
    ASSERT_TRUE(table.LoadLocalData(R"([{"StageId":"x","StageId":4}])"));
    EXPECT_EQ(table.GetList()[0].StageId, 4) << "the last of a repeated member counts";
    ASSERT_TRUE(table.LoadLocalData("\xEF\xBB\xBF[{\"StageId\":5}]"));
    EXPECT_EQ(table.GetList()[0].StageId, 5);
    // The fault is in an unknown member of the second row, and still the good first row with 6 is
    // not stored.
    EXPECT_FALSE(table.LoadLocalData(R"([{"StageId":6},{"X":tru}])"));
    EXPECT_EQ(table.GetList()[0].StageId, 5);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "parse error"));
}

// A text read in row ranges, as the loader reads large tables.
std::string ManyStages(int count) {
    // Row i gets StageId i and ChapterId i / 10, so row 250 has 250 and 25. A test can find a row
    // by its StageId and knows its index from it.
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Odd rows have spaces and a line break around the comma, so cutting the text has to
            // cope with both spellings of a row boundary.
            text += i % 2 == 0 ? "," : " ,\n ";
        }
        text += R"({"ChapterId":)" + std::to_string(i / 10) + R"(,"StageId":)" + std::to_string(i) +
                R"(,"Pattern":"p\u00a5)" + std::to_string(i) + R"("})";
    }
    return text + "]";
}

// Follows the order the load asks for: every range is read, here one after another, and then
// Finish() joins them and tells whether the table took the rows.
bool LoadInRanges(StageTable& table, const std::string& text, std::size_t rangeBytes, std::size_t* ranges = nullptr) {
    const std::unique_ptr<App::IMasterTable::RangeLoad> load = table.LoadLocalDataInRanges(text, rangeBytes);
    if (ranges != nullptr) {
        *ranges = load->RangeCount();
    }
    // Backwards, so that the join cannot depend on the reading order.
    for (std::size_t i = load->RangeCount(); i-- > 0;) {
        load->ReadRange(i);
    }
    return load->Finish();
}

TEST(MasterJson, ATextReadInRangesGivesTheRowsOfAWholeRead) {
    const std::string text = ManyStages(500);
    StageTable whole;
    ASSERT_TRUE(whole.LoadLocalData(text));
    for (const std::size_t rangeBytes : {std::size_t{1}, std::size_t{700}, std::size_t{4096}, text.size()}) {
        StageTable parted;
        // One row beforehand: a load that appended instead of replacing would end with 501.
        parted.Import({std::make_shared<StageRow>()});
        std::size_t ranges = 0;
        ASSERT_TRUE(LoadInRanges(parted, text, rangeBytes, &ranges)) << rangeBytes;
        if (rangeBytes == 1) {
            EXPECT_EQ(ranges, 500u) << "a range is at least one row";
        } else if (rangeBytes == text.size()) {
            EXPECT_EQ(ranges, 1u) << "too small to split";
        } else {
            // A range runs on to the end of a row and so gets longer than asked, which makes the
            // ranges fewer than an even split would give. At least half that number is required.
            EXPECT_GT(ranges, text.size() / rangeBytes / 2) << rangeBytes;
        }
        ASSERT_EQ(parted.GetList().size(), 500u);
        EXPECT_EQ(parted.GetListJson(), whole.GetListJson()) << rangeBytes;
        // Looked at in the last row: joining the ranges must not run the step a second time.
        EXPECT_EQ(parted.GetList()[499].AfterReadRuns, 1);
    }
}

// Large ranges are cut at the first "},{" after each range's size without
// reading the text. Where that is no row boundary (inside a text, between the
// objects of a member's list) the ranges do not all read, and the text read
// whole gives the rows, or rejects the text as a whole read does.
TEST(MasterJson, RangesCutByGuessGiveTheRowsOfAWholeRead) {
    constexpr std::size_t kRange = 64 * 1024;
    // Writes the rows without any space between them, so each boundary is exactly the separator
    // that the cutting looks for. The extra part is raw member text and has to start with a comma.
    const auto rowsOf = [](int count, const std::string& extra) {
        std::string text = "[";
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += ',';
            text += R"({"ChapterId":)" + std::to_string(i / 10) + R"(,"StageId":)" + std::to_string(i) + extra + "}";
        }
        return text + "]";
    };
    // The text with one more row after the first row that ends past `at`.
    const auto withRow = [](std::string text, std::size_t at, const std::string& row) {
        // find() gives the position of the closing brace, and one further is just behind it. The
        // new row goes in there with its own comma, and the comma that was there already leads on
        // to the next row.
        return text.insert(text.find("},{", at) + 1, "," + row);
    };
    // The last two cases are broken near byte 300000, past four ranges of 65536 bytes, so the
    // earlier ranges read well before the fault is met. The first of them uses replace() with a
    // length of 0, which inserts at that byte wherever in a row it falls; the other adds a
    // well-formed row with a value of the wrong type.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"rows only", rowsOf(8000, R"(,"Pattern":"p")"), true},
        {"a text holding the separator", rowsOf(8000, R"(,"Pattern":"a},{b},{c")"), true},
        {"a member's list of objects", rowsOf(8000, R"(,"X":[{"a":1},{"a":2},{"b":[{},{}]}])"), true},
        {"both, with escapes", rowsOf(8000, R"(,"Pattern":"\"},{\\","X":[{"a":"},{"},{}])"), true},
        {"a text broken late", rowsOf(8000, R"(,"Pattern":"p")").replace(300000, 0, R"({"StageId":"x"},)"), false},
        {"a wrong row late", withRow(rowsOf(8000, R"(,"Pattern":"p")"), 300000, R"({"StageId":"x"})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that there is enough text for the number of ranges required below.
        ASSERT_GT(c.text.size(), 4 * kRange);
        StageTable whole;
        // Both tables start with one default row. When the text is rejected, equal lists at the
        // end mean that both still hold it.
        whole.Import({std::make_shared<StageRow>()});
        const bool wholeLoads = whole.LoadLocalData(c.text);
        ASSERT_EQ(wholeLoads, c.loads);
        StageTable parted;
        parted.Import({std::make_shared<StageRow>()});
        std::size_t ranges = 0;
        EXPECT_EQ(LoadInRanges(parted, c.text, kRange, &ranges), c.loads);
        EXPECT_GT(ranges, 3u);
        EXPECT_EQ(parted.GetListJson(), whole.GetListJson());
    }

    // The tables' own writing is cut where its rows are: every range reads.
    App::RecordSimdJson::RangedText ranged(cases[0].text, kRange);
    // Confirms that the cuts were guessed; otherwise the checks below would say nothing about
    // guessed cuts.
    EXPECT_TRUE(ranged.Guessed());
    std::vector<StageTable::Rows> parts(ranged.Count());
    std::size_t count = 0;
    for (std::size_t i = 0; i < ranged.Count(); ++i) {
        ranged.Read(i, parts[i]);
        count += parts[i].size();
    }
    // Asked after the last range. A verdict of Read means that no cut fell inside a row, and the
    // sum of 8000 that none was lost or read twice at a cut.
    EXPECT_EQ(ranged.Verdict(), App::RecordSimdJson::Outcome::Read);
    EXPECT_EQ(count, 8000u);
}

// A thread keeps its reader's buffers from one text to the next: what a shorter
// text reads never comes from the longer text read before it.
TEST(MasterJson, AShorterTextReadAfterALongerOneIsReadOnItsOwn) {
    const std::string longer = ManyStages(200);
    // The cuts remove only the closing bracket, then half of the text, then all but a piece that
    // ends inside the first row's Pattern, and last all but "[{".
    for (const std::size_t cut : {longer.size() - 1, longer.size() / 2, std::size_t{40}, std::size_t{2}}) {
        StageTable::Rows rows;
        App::RecordJson::ReadReport report;
        // Read anew in each round, so the valid rest of the text may still be in the buffer when
        // the cut text is read.
        ASSERT_EQ(App::RecordSimdJson::ReadList(longer, rows, report), App::RecordSimdJson::Outcome::Read);
        // Cut inside the array: no whole array, whatever followed it in the buffer.
        EXPECT_EQ(App::RecordSimdJson::ReadList(std::string_view(longer).substr(0, cut), rows, report),
                  App::RecordSimdJson::Outcome::Fallback)
            << cut;
        EXPECT_EQ(rows.size(), 200u) << "a text not read leaves the list as it was";
        // A whole text after the failed one: the reader has to be usable again and give only this
        // row.
        ASSERT_EQ(App::RecordSimdJson::ReadList(R"([{"StageId":9,"Pattern":"plain"}])", rows, report),
                  App::RecordSimdJson::Outcome::Read);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->StageId, 9);
        EXPECT_EQ(rows[0]->Pattern, "plain");
    }
}

TEST(MasterJson, ATextReadInRangesRejectsAsAWholeReadDoes) {
    std::string wrongType = ManyStages(300);
    // The 13 characters replaced are exactly the member with its three digits. With fewer than 300
    // rows no longer number begins with 250, so the first match is the right row.
    wrongType.replace(wrongType.find(R"("StageId":250)"), 13, R"("StageId":"x")");
    std::string repeated = ManyStages(300);
    // Two values for one member: the On-Demand reader leaves such a text to RecordJson, where the
    // last value counts, so the load succeeds with 7.
    repeated.replace(repeated.find(R"("StageId":120)"), 13, R"("StageId":1,"StageId":7)");
    std::string malformed = ManyStages(300);
    // JSON allows no leading zero, so this is a parse error and not the number 7.
    malformed.replace(malformed.find(R"("StageId":140)"), 13, R"("StageId":07)");
    // The logged text is null for the case that loads, which is why it is tested before being
    // printed.
    struct Case {
        const std::string* text;
        bool loads;
        const char* logged;
    };
    // The message names row 250 by its place in the whole text, not by its place in the range
    // where it was found, just as a whole read would.
    for (const Case& c : {Case{&wrongType, false, "[250].StageId: expected a 32-bit integer, found a text"},
                          Case{&repeated, true, nullptr}, Case{&malformed, false, "parse error"}}) {
        TestSupport::LogCapture log;
        StageTable table;
        ASSERT_TRUE(table.LoadLocalData(R"([{"StageId":42}])"));
        std::size_t ranges = 0;
        EXPECT_EQ(LoadInRanges(table, *c.text, 512, &ranges), c.loads) << (c.logged ? c.logged : "");
        // Shows that the text was really split, so the results below do not come from a single
        // whole read.
        EXPECT_GT(ranges, 10u);
        if (c.loads) {
            EXPECT_EQ(table.GetList().size(), 300u);
            EXPECT_EQ(table.GetList()[120].StageId, 7);
        } else {
            ASSERT_EQ(table.GetList().size(), 1u);
            EXPECT_EQ(table.GetList()[0].StageId, 42);
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged)) << log.Entries().back().message;
        }
    }
    // Texts that are no row array are one range, read whole.
    for (const char* text : {"", "[1,2,3,4,5,6,7,8,9]", R"({"a":[{},{},{},{}]})", "[{},{},{}] x"}) {
        TestSupport::LogCapture log;
        StageTable table;
        std::size_t ranges = 0;
        EXPECT_FALSE(LoadInRanges(table, text, 2, &ranges)) << text;
        // At 2 bytes a range, a list of rows would have been split. The third text has "},{"
        // inside an object and the fourth has rows with something after the list, and neither may
        // be cut there.
        EXPECT_EQ(ranges, 1u) << text;
    }
}

} // namespace
