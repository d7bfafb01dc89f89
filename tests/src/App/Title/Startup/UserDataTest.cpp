/*
 * Drives the user-data steps of the title startup against a loopback server: making the device's
 * uuid, loading the account and settling a take-over left pending. The routines run as coroutines
 * on a host component while the test pumps frames, and a wrapper sets a flag once the awaited
 * routine has ended. The results are then compared in several places: the requests the server
 * received, the values the callbacks delivered, the live identity in GlobalData, the stored
 * preferences and the dialogs on the modal stack.
 */
#include "src/App/Title/Startup/UserData.h"

#include "src/Api/Connector/ErrorCode.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/Text/GameStrings.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "tests/src/Api/Client/Account/ClientFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using TestSupport::LoopbackReply;
using TestSupport::LoopbackRequest;
using Key = GameStrings::Key;

// Adds nothing to Component, whose StartCoroutine is what the fixture needs.
class RoutineHost final : public Engine::Component {};

// Code 0 marks the answer as a success. The arguments are pasted into the JSON without escaping,
// so they must not hold quotes or backslashes.
std::string UserAnswer(const std::string& userId, const std::string& uuid, const std::string& hash) {
    return R"({"Code":0,"Message":"","ServerTime":"2024-05-01 12:00:00","MasterVersionSum":3,"AssetBundleVersion":4,)"
           R"("Result":{"User":{"UserId":")" +
           userId + R"(","Uuid":")" + uuid + R"(","UidHash":")" + hash + R"(","FakeTime":""}}})";
}
// A refusal carries a code other than 0 and no Result. The take-over test sends it with HTTP
// status 200, so the body alone tells the client that the request failed.
std::string ErrorAnswer(int code) {
    return R"({"Code":)" + std::to_string(code) + R"(,"Message":"refused by the server"})";
}

// Cast once here so that the code fits the optional<int> columns of the case table and the int
// parameter of ErrorAnswer.
constexpr int kMoved = static_cast<int>(Quarn::Api::ErrorCode::USER_TAKE_OVER);

class UserDataTest : public AccountTests::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        host = Engine::GameObject::Create("TitleSceneManager")->AddComponent<RoutineHost>();
    }

    // Runs the routine on the host until it ends.
    void Run(Engine::Routine routine) {
        // The wrapper writes to this local through a pointer, so the method has to stay here until
        // the routine has ended, which is what PumpUntil waits for. The inner routine is moved
        // into the wrapper's parameters and so lives in its coroutine frame.
        bool ended = false;
        host->StartCoroutine([](Engine::Routine inner, bool* flag) -> Engine::Routine {
            co_await std::move(inner);
            *flag = true;
        }(std::move(routine), &ended));
        PumpUntil([&] { return ended; }, "the routine's end");
    }

    LocalUserDataController& Local() { return GlobalData::Get().localUserData; }
    TakeOverController& Record() { return GlobalData::Get().takeOver; }

    Engine::Handle<RoutineHost> host;
};

TEST_F(UserDataTest, AFirstRunMakesAndStoresAVersionFourUuidAndASecondKeepsIt) {
    // Planted to show that making a new uuid also drops the user id that went with the old one.
    Local().set_user_id("stale");
    Local().set_uuid("");
    UserData::createUUID();

    const std::string uuid = Local().uuid();
    // The third group has to start with 4, the version, and the fourth with 8, 9, a or b, whose
    // top two bits are the variant 10. The digits have to be lower case.
    EXPECT_TRUE(
        std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    // The check value is the MD5 of the uuid with the salt appended, so it has to be made anew
    // whenever the uuid changes.
    EXPECT_EQ(Local().uuid_check(), CryptoUtil::Md5Sum(uuid + LocalUserDataController::CHECK_SALT()));
    EXPECT_EQ(Local().user_id(), "");
    EXPECT_EQ(LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::UUID), uuid);
    // Asked separately, because reading back an empty id would not by itself prove that one had
    // been written.
    EXPECT_TRUE(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::USER_ID));
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "");
    EXPECT_FALSE(Engine::PlayerPrefs::Bound()->HasUnsavedChanges()) << "kept through a crash";

    // With a uuid in place, the second call leaves the uuid and the user id alone but works the
    // check value out again, which replaces the stale hash.
    Local().set_user_id("3003");
    Local().set_uuid_check("stale-hash");
    UserData::createUUID();
    EXPECT_EQ(Local().uuid(), uuid);
    EXPECT_EQ(Local().user_id(), "3003");
    EXPECT_EQ(Local().uuid_check(), CryptoUtil::Md5Sum(uuid + LocalUserDataController::CHECK_SALT()));

    // Fresh uuids differ, and no identity value reaches the log.
    std::set<std::string> uuids;
    // A set drops duplicates, so a single repeated uuid would bring the size below 64.
    for (int i = 0; i < 64; ++i) uuids.insert(UserData::NewUuid());
    EXPECT_EQ(uuids.size(), 64u);
    EXPECT_EQ(log.All().find(uuid), std::string::npos);
    EXPECT_EQ(log.All().find(Local().uuid_check()), std::string::npos);
}

// The account load of the start tap, as the title hands it its callbacks.
struct LoadRecord {
    std::vector<WaitingBoard::DownloadProgress> progress;
    std::vector<std::uint32_t> flags;
    // Empty until the callback runs, which keeps a load that reported nothing apart from one that
    // reported false.
    std::optional<bool> connected;
};

class AccountLoadTest : public UserDataTest {
protected:
    // The callbacks write to the local record by reference. This works because Run does not come
    // back before the routine has ended, and the record is returned after that.
    LoadRecord Load(std::uint32_t flag) {
        LoadRecord record;
        Run(UserData::apiConnectUserData(
            flag, [&](std::uint32_t bit) { record.flags.push_back(bit); },
            [&](bool connected) { record.connected = connected; },
            [&](const WaitingBoard::DownloadProgress& progress) { record.progress.push_back(progress); }));
        return record;
    }
};

TEST_F(AccountLoadTest, WithTheAccountBitNoRequestGoesOutAndTheProgressGoesFromZeroToFull) {
    const LoadRecord record = Load(UserData::AccountLoadedBit | 1u);
    EXPECT_TRUE(RequestsFor("/v1/User").empty());
    ASSERT_EQ(record.progress.size(), 2u);
    EXPECT_EQ(record.progress[0].GaugeValue, 0.0f);
    EXPECT_EQ(record.progress[0].LoadCount, 0);
    EXPECT_EQ(record.progress[1].GaugeValue, 1.0f);
    EXPECT_EQ(record.progress[1].LoadCount, 1);
    for (const auto& step : record.progress) {
        EXPECT_EQ(step.GaugeMax, 1.0f);
        EXPECT_EQ(step.LoadMax, 1);
        EXPECT_EQ(step.DetailsText, GameStrings::GetString(Key::DownloadChecks));
    }
    // The bit was already in the flag passed in, so it is not reported a second time, yet the load
    // still ends with a connected result of true.
    EXPECT_TRUE(record.flags.empty());
    EXPECT_EQ(record.connected, true);
}

TEST_F(AccountLoadTest, AnAnsweredAccountSetsTheBitAndAnErrorCodeEndsWithFalse) {
    Answer("/v1/User", UserAnswer("1001", "uuid-of-the-device", "hash-of-the-uuid"));
    LoadRecord record = Load(0);
    EXPECT_EQ(RequestsFor("/v1/User").size(), 1u);
    // Comparing the whole vector also checks that the bit is reported exactly once.
    EXPECT_EQ(record.flags, std::vector<std::uint32_t>{UserData::AccountLoadedBit});
    EXPECT_EQ(record.connected, true);
    EXPECT_EQ(record.progress.size(), 2u);

    // From here the same path answers with a refusal, and the load starts again with no bit set.
    Answer("/v1/User", ErrorAnswer(100500));
    record = Load(0);
    EXPECT_TRUE(record.flags.empty());
    EXPECT_EQ(record.connected, false);
    // The first progress step goes out before the outcome is known and the second one after a
    // success, hence two entries above and one here.
    EXPECT_EQ(record.progress.size(), 1u) << "the progress stays at its start";
    EXPECT_GE(modal->Count(), 1u) << "the connector showed the error";
}

TEST_F(AccountLoadTest, ATimeOutEndsTheLoadWithoutTheErrorFlagAndTheConnectorKeepsTheRequest) {
    Answer("/v1/User", UserAnswer("1001", "uuid-of-the-device", "hash-of-the-uuid"));
    // The answer is prepared but held back, so the request reaches the server and stays open
    // there.
    server.Hold();
    LoadRecord record;
    bool ended = false;
    // Started by hand and not through Load, because the test has to act between the sending of the
    // request and the end of the routine, and Load returns only after that end.
    host->StartCoroutine([](LoadRecord* out, bool* flag) -> Engine::Routine {
        Engine::Routine load = UserData::apiConnectUserData(
            0, [out](std::uint32_t bit) { out->flags.push_back(bit); },
            [out](bool connected) { out->connected = connected; },
            [out](const WaitingBoard::DownloadProgress& progress) { out->progress.push_back(progress); });
        co_await std::move(load);
        *flag = true;
    }(&record, &ended));
    PumpUntil([&] { return server.HeldCount() == 1; }, "the account request");
    // A minute of game time in quarter seconds (a frame's time is capped).
    for (int quarter = 0; quarter < 61 * 4 && !ended; ++quarter) Frame(0.25);
    PumpUntil([&] { return ended; }, "the load's end");

    EXPECT_FALSE(connector->OnErrorFlag());
    EXPECT_EQ(record.connected, true) << "kept: a time-out does not fail the load";
    // The bit is reported even though no answer has arrived, so a time-out looks to the caller
    // like a finished load. The error flag and the dialog are checked separately for that reason.
    EXPECT_EQ(record.flags, std::vector<std::uint32_t>{UserData::AccountLoadedBit});
    ASSERT_EQ(modal->Count(), 1u) << "the connector's time-out dialog";
    EXPECT_EQ(connector->WaitingConnectionCount(), 1) << "the request waits behind the dialog";
    // Lets the held request go before the fixture is torn down.
    server.Release();
}

// The four ways a pending take-over settles at the start tap. The server knows
// the device's identity before the take-over (1001) and the one taken over (5005).
TEST_F(UserDataTest, APendingTakeOverSettlesByWhatTheServerSaysOfBothIdentities) {
    const std::string kHash = "hash-of-the-uuid";
    // One row gives the server's answer to each identity and the state expected after the check.
    // An empty error code means that the identity is accepted.
    struct Case {
        const char* name;
        std::optional<int> previous;  // error code for 1001, none: accepted
        std::optional<int> takenOver; // for 5005
        // What the callback should receive; empty means that it must not be called at all.
        std::optional<bool> delivered;
        const char* liveUserId;
        // Whether the take-over record should survive, both in memory and in the preferences, so
        // that it can be tried again.
        bool recordKept;
        bool shutDown;
    };
    // In the second row, for example, 1001 is refused with kMoved and 5005 is accepted: the check
    // delivers true, 5005 becomes the live id and the record is dropped. In the third row 1001
    // fails with another code, so nothing is settled: the check delivers false and the record
    // stays.
    const Case cases[] = {
        {"the take-over never reached the server", std::nullopt, std::nullopt, true, "1001", false, false},
        {"the account moved before the run's answer was kept", kMoved, std::nullopt, true, "5005", false, false},
        {"the previous identity fails otherwise", 100500, std::nullopt, false, "1001", true, false},
        {"the identity taken over fails otherwise", kMoved, 100500, false, "1001", true, false},
        {"both identities moved", kMoved, kMoved, std::nullopt, "1001", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both identities ask on the same path, so the handler tells them apart by the User-id
        // header. A success echoes that id back, which makes the answer fit whichever identity
        // asked.
        const auto handler = [&c, kHash](const LoopbackRequest& request) {
            const bool previous = request.Header("User-id") == "1001";
            const std::optional<int> code = previous ? c.previous : c.takenOver;
            if (code) return LoopbackReply{200, ErrorAnswer(*code)};
            return LoopbackReply{200, UserAnswer(request.Header("User-id"), "uuid-of-the-device", kHash)};
        };
        server.Handle("GET", "/v1/User", handler);
        // Requests and dialogs pile up over the rows, so each row counts from where the one before
        // it ended.
        const std::size_t requestsBefore = RequestsFor("/v1/User").size();
        const std::size_t dialogsBefore = modal->Count();

        TakeOverController& record = Record();
        // The takeover_pre_ fields hold the identity from before the take-over, the others the one
        // taken over. Both share the uuid and its hash here, so the user id is what sets them
        // apart.
        record.takeover_user_id = "5005";
        record.takeover_uuid = "uuid-of-the-device";
        record.takeover_uuid_check = kHash;
        record.takeover_password = "pass-1234";
        record.takeover_pre_user_id = "1001";
        record.takeover_pre_uuid = "uuid-of-the-device";
        record.takeover_pre_uuid_check = kHash;
        record.TakeOverSave();
        // A third id, so that the 1001 or 5005 expected below has to be put there by the check and
        // cannot be left over.
        Local().set_user_id("someone-else");

        std::optional<bool> delivered;
        bool ended = false;
        host->StartCoroutine([](std::optional<bool>* out, bool* flag) -> Engine::Routine {
            Engine::Routine check = UserData::_CheckUserData([out](bool result) { *out = result; });
            co_await std::move(check);
            *flag = true;
        }(&delivered, &ended));
        PumpUntil([&] { return ended; }, "the check's end");

        const auto requests = RequestsFor("/v1/User");
        // Has to be an ASSERT, since the next line indexes the request at requestsBefore.
        ASSERT_GE(requests.size(), requestsBefore + 1);
        EXPECT_EQ(requests[requestsBefore].Header("User-id"), "1001") << "the previous identity first";
        if (requests.size() > requestsBefore + 1) {
            EXPECT_EQ(requests[requestsBefore + 1].Header("User-id"), "5005");
        }
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(Local().user_id(), c.liveUserId);
        EXPECT_EQ(Record().IsTakeOver(), c.recordKept);
        EXPECT_EQ(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::TAKEOVER_USER_ID), c.recordKept);
        // Switching to the new identity has to reach the stored preferences at once, not just the
        // live data.
        if (std::string(c.liveUserId) == "5005") {
            EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "5005") << "the new identity saved";
            EXPECT_FALSE(Engine::PlayerPrefs::Bound()->HasUnsavedChanges());
        }
        // With both identities gone the callback stays silent and a dialog naming 1001 takes its
        // place. The quit is requested when that dialog closes, so it is checked before and after.
        if (c.shutDown) {
            ASSERT_EQ(modal->Count(), dialogsBefore + 1);
            EXPECT_EQ(modal->LastTitle(), "");
            EXPECT_EQ(modal->LastMessage(),
                      GameStrings::GetStringFormat(Key::UserTakeoverBothErrorMessageFormat, "1001"));
            EXPECT_FALSE(Engine::Application::QuitRequested());
            modal->CloseLast();
            EXPECT_TRUE(Engine::Application::QuitRequested()) << "closing the dialog ends the application";
        } else {
            EXPECT_EQ(modal->Count(), dialogsBefore) << "the connector shows nothing";
        }
        // Clears the record that the failing rows keep, so that no row starts with a leftover.
        record.TakeOverDelete();
    }
}

} // namespace
