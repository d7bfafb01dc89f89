// The answer envelope: its members, which codes succeed, the version tests, the
// server time and the three parsers.

#include "src/Api/Response/JsonResponseBase.h"
#include "src/Api/Response/JsonResponseBaseJson.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ApiTests {
namespace {

using Quarn::ApiBase::Response::AnswerParseException;
using Quarn::ApiBase::Response::JsonResponseBase;

// One body fills the envelope at every depth: plain numbers and texts, nested objects and a list
// of missions. The member named Unknown has no counterpart in the answer and must be skipped
// without making the body unreadable.
TEST(JsonResponseBaseTest, ReadsEveryMemberOfTheEnvelope) {
    const auto answer = JsonResponseBase::Parse(R"({
        "Message": "done", "Code": 200, "ServerTime": "2024-03-05 06:07:08",
        "MasterVersionSum": 11, "AssetBundleVersion": 12, "AdvAssetBundleVersion": 13,
        "UserUpdate": {"UpdateNames": ["Wallet"], "RefreshNames": [], "User": {"DayStaminaRecoveryCount": 2}},
        "Telop": {"Maintenance": {"Message": "tonight"}},
        "Badge": {"IsShowMissionBadge": true, "IsShowRankMatchBadge": true},
        "UserMissionUpdate": {"MissionProgress": [{"MissionName": "m", "Goal": 5, "Progress": 2}], "MissionNew": []},
        "Unknown": {"ignored": true}})");
    // The assertions that stop the test come before each dereference: the nested parts are empty
    // when their member was not read, and indexing an empty mission list is undefined.
    ASSERT_FALSE(answer->IsUnreadable());
    EXPECT_EQ(answer->Message, "done");
    EXPECT_EQ(answer->Code, 200);
    EXPECT_EQ(answer->GetServerTime(), Engine::DateTime(2024, 3, 5, 6, 7, 8));
    EXPECT_EQ(answer->MasterVersionSum, 11);
    EXPECT_EQ(answer->AssetBundleVersion, 12);
    EXPECT_EQ(answer->AdvAssetBundleVersion, 13);
    ASSERT_TRUE(answer->UserUpdate);
    EXPECT_EQ(answer->UserUpdate->UpdateNames, std::vector<std::string>{"Wallet"});
    EXPECT_EQ(answer->UserUpdate->User->DayStaminaRecoveryCount, 2);
    ASSERT_TRUE(answer->Telop && answer->Telop->Maintenance);
    EXPECT_EQ(answer->Telop->Maintenance->Message, "tonight");
    ASSERT_TRUE(answer->Badge);
    EXPECT_TRUE(answer->Badge->IsShowMissionBadge);
    // The body's Badge leaves this flag out, so the false here is the default of a missing member,
    // next to two flags that were sent as true.
    EXPECT_FALSE(answer->Badge->IsShowFriendBadge);
    ASSERT_TRUE(answer->UserMissionUpdate);
    ASSERT_EQ(answer->UserMissionUpdate->MissionProgress.size(), 1u);
    EXPECT_EQ(answer->UserMissionUpdate->MissionProgress[0].Goal, 5);
    EXPECT_EQ(answer->UserMissionUpdate->MissionProgress[0].Progress, 2);
    // Parse keeps the raw body only when it could not read it, so a readable answer carries no
    // copy of its text.
    EXPECT_TRUE(answer->JsonData.empty());
}

// Telop is sent as null and the other members not at all; both leave the nested part empty, and
// neither counts as unreadable. As the code defaults to 0, a body without a code is a success.
TEST(JsonResponseBaseTest, MissingMembersKeepTheirDefaults) {
    const auto answer = JsonResponseBase::Parse(R"({"Telop": null})");
    EXPECT_FALSE(answer->IsUnreadable());
    EXPECT_EQ(answer->Code, 0);
    EXPECT_TRUE(answer->IsSucceeded());
    // The optional tells a time that was not sent from one that was, while GetServerTime turns the
    // absence into the minimum date.
    EXPECT_FALSE(answer->ServerTime.has_value());
    EXPECT_EQ(answer->GetServerTime(), Engine::DateTime::MinValue);
    EXPECT_FALSE(answer->UserUpdate);
    EXPECT_FALSE(answer->Telop);
    EXPECT_FALSE(answer->UserMissionUpdate);
}

// Success is these two values, not a range: 201 fails although HTTP would count it as a success,
// and so does -1. IsError must be the exact opposite for each code.
TEST(JsonResponseBaseTest, SuccessIsCodeZeroOrTwoHundred) {
    for (const auto& [code, succeeded] : std::vector<std::pair<int, bool>>{
             {0, true}, {200, true}, {-1, false}, {1, false}, {201, false}, {100500, false}}) {
        JsonResponseBase answer;
        answer.Code = code;
        EXPECT_EQ(answer.IsSucceeded(), succeeded) << code;
        EXPECT_EQ(answer.IsError(), !succeeded) << code;
    }
}

// Zero on either side means that no version is known, so 0 against 5 and 5 against 0 are no
// change. Between known versions any difference counts, not only a newer server: 4 against a local
// 5 is a change just as 6 is.
TEST(JsonResponseBaseTest, AVersionChangesOnlyWhenBothSidesKnowOne) {
    struct Case {
        int server;
        int local;
        bool changed;
    };
    for (const Case& c :
         {Case{0, 5, false}, Case{5, 0, false}, Case{5, 5, false}, Case{6, 5, true}, Case{4, 5, true}}) {
        JsonResponseBase answer;
        // The master and asset bundle tests follow the same rule, so one table serves both and
        // each member takes the same server number.
        answer.MasterVersionSum = c.server;
        answer.AssetBundleVersion = c.server;
        EXPECT_EQ(answer.IsChangedMaster(c.local), c.changed) << c.server << " " << c.local;
        EXPECT_EQ(answer.IsChangedAssetBundle(c.local), c.changed) << c.server << " " << c.local;
    }
}

// The member holds the time as text and GetServerTime converts it on demand. A text that fails to
// convert gives the same date as a missing one, so a caller cannot tell the two apart by the
// result.
TEST(JsonResponseBaseTest, AServerTimeThatDoesNotReadIsTheMinimumDate) {
    JsonResponseBase answer;
    answer.ServerTime = "yesterday";
    EXPECT_EQ(answer.GetServerTime(), Engine::DateTime::MinValue);
}

// The same body goes through both parsers: Parse hands back a fallback that holds the body,
// ParseStrict throws. The bodies fail in different ways: nothing at all, text that is not JSON, an
// object cut short, a code sent as a string (which is not converted to 200) and an array in place
// of the object.
TEST(JsonResponseBaseTest, UnreadableBodiesAndTheirParsers) {
    TestSupport::LogCapture log;
    for (const std::string body : {"", "<html>500</html>", R"({"Code": 0, "Mess)", R"({"Code": "200"})", "[1]"}) {
        const auto safe = JsonResponseBase::Parse(body);
        EXPECT_TRUE(safe->IsUnreadable()) << body;
        EXPECT_EQ(safe->JsonData, body);
        // Zero is also a success code, so the code alone does not tell this fallback from a real
        // success; IsUnreadable does.
        EXPECT_EQ(safe->Code, 0) << "the fallback is an empty answer";
        EXPECT_THROW((void)JsonResponseBase::ParseStrict(body), AnswerParseException) << body;
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "<html>500</html>"));
}

// Parse gives what the record reader reads of the body, or the fallback with
// the body when the record reader cannot read it.
void ExpectParsedAsTheRecordReaderReadsIt(const std::string& body) {
    // The record reader's own result serves as the expectation, so a body can be added to the
    // tests below without writing down what it should give.
    JsonResponseBase expected;
    App::RecordJson::ReadReport report;
    const bool readable = App::RecordJson::ReadText(body, expected, report);
    const auto answer = JsonResponseBase::Parse(body);
    EXPECT_EQ(answer->IsUnreadable(), !readable);
    EXPECT_EQ(answer->JsonData, readable ? std::string() : body);
    if (readable) {
        // Comparing the written texts covers the written members at once. It is done only for
        // readable bodies, because otherwise Parse returns its fallback and not whatever the
        // reader had filled in before it failed.
        EXPECT_EQ(App::RecordJson::Write(*answer), App::RecordJson::Write(expected));
    }
}

// Besides ordinary envelopes, the list holds repeated members, several values in one body, stray
// brackets, a code one above the largest 32-bit integer, a fraction, a byte that is not valid
// UTF-8 and wrong types deep inside nested objects.
TEST(JsonResponseBaseTest, ParseReadsEveryBodyAsTheRecordReaderDoes) {
    TestSupport::LogCapture log;
    for (const std::string& body : {
             std::string(R"({"Message": "done", "Code": 200, "ServerTime": "2024-03-05 06:07:08",
                 "MasterVersionSum": 11, "AssetBundleVersion": 12, "AdvAssetBundleVersion": 13,
                 "UserUpdate": {"UpdateNames": ["Wallet"], "RefreshNames": [], "User": {"DayStaminaRecoveryCount": 2}},
                 "Telop": {"Maintenance": {"Message": "tonight"}}, "Badge": {"IsShowMissionBadge": true},
                 "UserMissionUpdate": {"MissionProgress": [{"MissionName": "m", "Goal": 5, "Progress": 2}]},
                 "Unknown": {"ignored": [1, 2.5, null, "x"]}})"),
             std::string(" \r\n\t{\"Code\": 3, \"Message\": \"x\"} \n"),
             std::string("{}"),
             std::string(R"({"ServerTime": null, "Telop": {"Maintenance": null}, "UserUpdate": null})"),
             std::string(R"({"Message": "\u00e9\ud83d\ude00\n"})"),
             std::string(R"({"Code": 1, "Code": 2})"),
             std::string(R"({"Code": 1}{"Code": 2})"),
             std::string(R"({"Code": 1},{"Code": 2})"),
             std::string(R"({"Code": 1}])"),
             std::string(R"({"Code": 1}],[{"Code": 2})"),
             std::string(R"({"Code": 2147483648})"),
             std::string(R"({"Code": 1.5})"),
             std::string(R"({"Code": 1, "Unknown": [1,})"),
             std::string("{\"Message\": \"\xff\"}"),
             std::string(R"({"UserUpdate": {"User": {"DayStaminaRecoveryCount": "2"}}})"),
             std::string(R"({"Badge": {"IsShowMissionBadge": 1}})"),
             std::string("null"),
         }) {
        // The expectations fail inside the shared helper, whose lines are the same for every body;
        // the trace names the body at fault.
        SCOPED_TRACE(body);
        ExpectParsedAsTheRecordReaderReadsIt(body);
    }
}

// The plain envelopes most answers are, read without a JSON reader, and the
// bodies next to them that only the readers may read (or refuse): each as the
// record reader reads it.
TEST(JsonResponseBaseTest, PlainEnvelopesAndTheirNeighboursReadAsTheRecordReaderReadsThem) {
    TestSupport::LogCapture log;
    // The numbers step over limits: 999999999 has nine digits, 1000000000 has ten and still fits,
    // and 2147483647 and -2147483648 are the ends of a 32-bit integer. JSON allows -0, 1e2 and 1.0
    // but not 0123 or +1. The names differ from real ones by a last letter, by case, by length or
    // by an escape, so matching on length or first letters alone would show. In strings, JSON
    // forbids a raw tab but allows the byte 7f.
    for (const std::string& body : {
             std::string(R"({"Code":0,"Message":"","ServerTime":"2024-01-01 00:00:00","MasterVersionSum":0})"),
             std::string(R"({"Code":-5,"Message":"ok ~!","ServerTime":"x","MasterVersionSum":999999999,)"
                         R"("AssetBundleVersion":-999999999,"AdvAssetBundleVersion":7})"),
             std::string(" {\t\"Code\" :\r\n 1 , \"Message\":\"a\"\n}\n"),
             std::string(R"({"Code":1000000000})"),
             std::string(R"({"Code":2147483647})"),
             std::string(R"({"Code":-2147483648})"),
             std::string(R"({"Code":-0})"),
             std::string(R"({"Code":0123})"),
             std::string(R"({"Code":+1})"),
             std::string(R"({"Code":1e2})"),
             std::string(R"({"Code":1.0})"),
             std::string(R"({"Code":-})"),
             std::string(R"({"Code":true})"),
             std::string(R"({"Code":"0"})"),
             std::string(R"({"Code":0,})"),
             std::string(R"({"Code":0 "Message":""})"),
             std::string(R"({"Code" 0})"),
             std::string(R"({,})"),
             std::string(R"({"Code":0}})"),
             std::string(R"({"Code":0} x)"),
             std::string(R"({"Code":0,"Code":0})"),
             std::string(R"({"code":0})"),
             std::string(R"({"Messagf":"a","AssetBundleVersiom":1,"MasterVersionSuM":2,"Cod_":3})"),
             std::string(R"({"Messages":"a"})"),
             std::string(R"({"Cod":1})"),
             std::string(R"({"AdvAssetBundleVersion\u0041":1})"),
             std::string(R"({"ServerTime":null})"),
             std::string(R"({"Message":"a"b"})"),
             std::string("{\"Message\":\"tab\there\"}"),
             std::string("{\"Message\":\"\x7f\"}"),
             std::string("{\"Message\":\"\xe6\x97\xa5\"}"),
             std::string(R"({"Message":"open})"),
             std::string("{"),
             std::string("   "),
         }) {
        SCOPED_TRACE(body);
        ExpectParsedAsTheRecordReaderReadsIt(body);
    }
}

// The body is unreadable twice over, with a string for the code and no closing brace, so SafeParse
// returns the fallback it was given. Masking therefore has to work on text that does not parse as
// JSON.
TEST(JsonResponseBaseTest, SafeParseMasksCredentialsInTheLoggedBody) {
    TestSupport::LogCapture log;
    const auto answer = JsonResponseBase::SafeParse<JsonResponseBase>(R"({"Code": "x", "Password": "hunter2")",
                                                                      std::make_shared<JsonResponseBase>());
    EXPECT_TRUE(answer->IsUnreadable());
    // Entries of every level are searched, not only errors.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("hunter2"), std::string::npos) << entry.message;
    }
}

// The body is a comma-separated list, not JSON, and is handed over untouched. A filled JsonData is
// thus no sign of failure by itself: here the answer is not marked unreadable.
TEST(JsonResponseBaseTest, DontParseKeepsTheBody) {
    const auto answer = JsonResponseBase::DontParse("name,crc,size\n");
    EXPECT_EQ(answer->JsonData, "name,crc,size\n");
    EXPECT_EQ(answer->Code, 0);
    EXPECT_FALSE(answer->IsUnreadable());
}

} // namespace
} // namespace ApiTests
