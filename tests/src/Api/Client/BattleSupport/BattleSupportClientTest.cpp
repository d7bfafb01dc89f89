// The player's lending slots (listing, putting a unit in, taking it out) and the
// supporter lists offered before a battle, against the API server on loopback.

#include "tests/src/Api/Client/LoopbackClientsFixture.h"

#include "src/Api/Client/BattleSupport/BattleSupportApi.h"
#include "src/Api/Client/Common/EndpointRequest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <limits>

namespace FeatureClientsB {
namespace {

using Quarn::Api::Connector::BattleSupportApi;
using Quarn::Api::Connector::BattleSupportSetUnitApi;
using Quarn::Api::Connector::BattleSupportUnSetUnitApi;
using Quarn::Api::Post::BattleSupportSetUnitPost;
using Quarn::Api::Post::BattleSupportUnSetUnitPost;
using Quarn::Api::Response::BattleSupporterApiResponse;
using Quarn::Api::Response::BattleSupporterUnitApiResponse;
using Quarn::Api::Response::BattleSupporterUnSetApiResponse;
using Quarn::Api::Response::SurvivalBattleSupporterUnitApiResponse;
namespace EndpointRequest = Quarn::Api::EndpointRequest;

// Runs routines on the frame loop, as the supporter scene's initialisation does.
class RoutineHost final : public Engine::Component {};

class BattleSupportTest : public ClientsTest {
protected:
    // The host object is made on the first call and reused after it, so a test that starts two
    // listings runs both on the same component. The routine is moved into the engine, and the
    // returned handle is what a test asks whether it has ended.
    Engine::Coroutine Start(Engine::Routine routine) {
        if (!host) host = Engine::GameObject::Create("SupporterScene")->AddComponent<RoutineHost>();
        return host->StartCoroutine(std::move(routine));
    }
    // Waits for the routine itself and not for an idle queue, so the code after the call can check
    // at once what the callback left behind.
    void PumpUntilDone(const Engine::Coroutine& routine) {
        PumpUntil([&] { return routine.IsDone(); }, "the routine to end");
    }

    // Empty until the first Start, so tests that send without a routine create no scene object.
    Engine::Handle<RoutineHost> host;
};

// Checks the content of battle_support_slots.json, which the tests serve both for the listing and
// for setting a unit. An ASSERT that fails here leaves only this helper, and the calling test goes
// on with its next statement.
void ExpectSlots(const BattleSupporterApiResponse& answer) {
    ASSERT_TRUE(answer.Result);
    const auto& slots = answer.Result->BattleSupporters;
    // Fatal, because the lines below index up to slots[2].
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].FriendId, "483920175");
    EXPECT_EQ(slots[0].UnitId, 1005);
    EXPECT_EQ(slots[0].SetAt, "2024-04-29 09:15:00");
    EXPECT_EQ(slots[0].Coin, 6'000'000'000u) << "coins beyond 32 bits are kept";
    // A slot whose unit id is 0 still takes its place in the list, so the positions of the later
    // slots do not shift.
    EXPECT_EQ(slots[1].UnitId, 0);
    EXPECT_EQ(slots[2].Slot, 3);
    // 18446744073709551615, the largest unsigned 64-bit value. Reading it through a signed integer
    // or a double would not give it back exactly.
    EXPECT_EQ(slots[2].Coin, std::numeric_limits<std::uint64_t>::max());
}

TEST_F(BattleSupportTest, TheListingIsAGetWithoutFieldsThatEndsAfterHandingOnTheSlots) {
    Reply("BattleSupport", Fixture("battle_support_slots.json"));
    std::vector<std::shared_ptr<BattleSupporterApiResponse>> got;
    // Declared ahead of the callback, which captures it by reference. The callback runs during a
    // later frame, when Start has already assigned the handle, so IsDone there asks about the
    // running routine.
    Engine::Coroutine listing;
    {
        BattleSupportApi client;
        listing = Start(client.Connect([&](const std::shared_ptr<BattleSupporterApiResponse>& answer) {
            got.push_back(answer);
            EXPECT_FALSE(listing.IsDone()) << "the routine waits for the callback";
        }));
    } // the routine outlives its client
    // No frame has been stepped yet, so a count of 1 shows that starting the routine runs it up to
    // its first wait at once.
    EXPECT_EQ(connector->WaitingConnectionCount(), 1) << "queued at the routine's first step";
    EXPECT_FALSE(listing.IsDone());
    PumpUntilDone(listing);

    const TestSupport::LoopbackRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/v1/BattleSupport") << "no query";
    ExpectIdentityHeaders(request);
    // Proves that the callback ran exactly once, and guards the access to got[0].
    ASSERT_EQ(got.size(), 1u);
    ExpectSlots(*got[0]);
}

TEST_F(BattleSupportTest, AFailedListingEndsAfterTheConnectorsDialogWithoutTheCallback) {
    // The answer arrives as an envelope with the code 113001, so this is a failure reported by the
    // API and not a broken connection.
    Reply("BattleSupport", ApiTests::Envelope(113001, "cannot support"));
    int succeeded = 0;
    const Engine::Coroutine listing =
        Start(BattleSupportApi().Connect([&](const std::shared_ptr<BattleSupporterApiResponse>&) { ++succeeded; }));
    PumpUntilDone(listing);
    EXPECT_EQ(succeeded, 0);
    // The connector handles the error: it shows one dialog, the callback stays uncalled, and the
    // routine ends all the same, since PumpUntilDone has returned.
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle));

    // Without a callback the listing still ends.
    modal->CloseLast();
    // Registering the endpoint again replaces the failing answer, so the second listing succeeds.
    Reply("BattleSupport", Fixture("battle_support_slots.json"));
    const Engine::Coroutine again = Start(BattleSupportApi().Connect(nullptr));
    PumpUntilDone(again);
    // Count includes dialogs that were closed, so 1 means the second listing added none to the one
    // closed above.
    EXPECT_EQ(modal->Count(), 1u);
}

TEST_F(BattleSupportTest, SettingAndUnsettingASlotSendTheirFieldsAndHandOnTheSlots) {
    Reply("BattleSupport/SetUnit", Fixture("battle_support_slots.json"));
    Reply("BattleSupport/UnSetUnit", Fixture("battle_support_unset.json"));
    std::shared_ptr<BattleSupporterApiResponse> set;
    std::shared_ptr<BattleSupporterUnSetApiResponse> unset;
    // Both clients are temporaries that are gone before any answer arrives. The callbacks write to
    // locals of this test by reference, which holds because the queue is pumped until idle before
    // the test returns.
    BattleSupportSetUnitApi().Connect(BattleSupportSetUnitPost(2, 1005),
                                      [&](const std::shared_ptr<BattleSupporterApiResponse>& a) { set = a; });
    BattleSupportUnSetUnitApi().Connect(BattleSupportUnSetUnitPost(2),
                                        [&](const std::shared_ptr<BattleSupporterUnSetApiResponse>& a) { unset = a; });
    PumpUntilIdle();

    const auto requests = api->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/v1/BattleSupport/SetUnit");
    // Shows the argument order of the post: BattleSupportSetUnitPost(2, 1005) sends slot 2 and
    // then unit 1005.
    EXPECT_EQ(SentFields(requests[0]), (Fields{{"Slot", "2"}, {"UnitId", "1005"}}));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/v1/BattleSupport/UnSetUnit");
    EXPECT_EQ(SentFields(requests[1]), (Fields{{"Slot", "2"}}));
    for (const auto& request : requests) ExpectIdentityHeaders(request);

    ASSERT_TRUE(set);
    ExpectSlots(*set);
    ASSERT_TRUE(unset && unset->Result);
    // Unsetting answers with a record of its own: the remaining list plus two coin totals, which
    // the set answer is not checked for.
    EXPECT_EQ(unset->Result->BattleSupporters.size(), 2u);
    EXPECT_EQ(unset->Result->BattleSupporters[0].Coin, 120u);
    // 2^32, one more than 32 bits can hold; cut to 32 bits it would read as 0.
    EXPECT_EQ(unset->Result->SupportCoin, 4'294'967'296u);
    EXPECT_EQ(unset->Result->TimeBonusCoin, 7500u);
}

TEST_F(BattleSupportTest, SlotChangesClaimNoFailure) {
    Reply("BattleSupport/SetUnit", ApiTests::Envelope(113001, "cannot support"));
    Reply("BattleSupport/UnSetUnit", ApiTests::Envelope(100406, "bad status"));
    int succeeded = 0;
    BattleSupportSetUnitApi().Connect(BattleSupportSetUnitPost(1, 1),
                                      [&](const std::shared_ptr<BattleSupporterApiResponse>&) { ++succeeded; });
    // The first failure is waited for and its dialog closed before the second request is sent, so
    // each dialog belongs to a known call.
    PumpUntilDialogs(1);
    modal->CloseLast();
    BattleSupportUnSetUnitApi().Connect(BattleSupportUnSetUnitPost(1),
                                        [&](const std::shared_ptr<BattleSupporterUnSetApiResponse>&) { ++succeeded; });
    // The count runs on over the closed dialog, so 2 means one for each of the two calls.
    PumpUntilDialogs(2);
    EXPECT_EQ(succeeded, 0);
    // Two different codes, 113001 and 100406, lead to the same connection error title.
    for (const auto& dialog : modal->Dialogs()) {
        EXPECT_EQ(ApiTests::RecordingModalSystem::TitleOf(dialog), Text(ApiTests::Key::ConnectionErrorTitle));
    }
}

// The supporter lists are requested by the supporter selection; their records
// read the rentable supporters and the survival lock.
TEST_F(BattleSupportTest, TheRentableSupporterListsReadIntoTheirRecords) {
    Reply("BattleSupport/Story", Fixture("battle_support_story.json"));
    Reply("BattleSupport/Survival", Fixture("battle_support_survival.json"));
    Quarn::Api::ResponsePointer story;
    Quarn::Api::ResponsePointer survival;
    // These lists go straight to the queue without a client class. The Parse function passed last
    // decides the record type, while the callback gets only the general response pointer, which is
    // stored here for the checks below.
    EndpointRequest::Queue(
        UrlDefine::Kind::BattleSupportStory, std::nullopt, [&](const Quarn::Api::ResponsePointer& a) { story = a; }, {},
        Quarn::Api::ApiType::None, BattleSupporterUnitApiResponse::Parse);
    EndpointRequest::Queue(
        UrlDefine::Kind::BattleSupportSurvival, std::nullopt,
        [&](const Quarn::Api::ResponsePointer& a) { survival = a; }, {}, Quarn::Api::ApiType::None,
        SurvivalBattleSupporterUnitApiResponse::Parse);
    PumpUntilIdle();

    const auto requests = api->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v1/BattleSupport/Story");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/v1/BattleSupport/Survival");

    // Turns the general pointer back into the record type that Parse built. The pointer and its
    // Result are both checked before use, since the callback may not have run.
    const auto storyAnswer = EndpointRequest::AnswerAs<BattleSupporterUnitApiResponse>(story);
    ASSERT_TRUE(storyAnswer && storyAnswer->Result);
    const auto& supporters = storyAnswer->Result->BattleSupporters;
    ASSERT_EQ(supporters.size(), 2u);
    EXPECT_EQ(supporters[0].Nickname, "アリス");
    EXPECT_EQ(supporters[0].IsFriend, 1);
    EXPECT_EQ(supporters[0].UnitDetail.UnitLevel, 35);
    EXPECT_EQ(supporters[0].UnitDetail.Rank, 3);
    EXPECT_EQ(supporters[0].UnitDetail.Rarity, 4);
    EXPECT_TRUE(supporters[0].UnitDetail.Equipment6);
    ASSERT_EQ(supporters[0].UnitDetail.UnitSkills.size(), 2u);
    // The second skill has number 3, so a skill's number is read from the answer and does not
    // follow from its position.
    EXPECT_EQ(supporters[0].UnitDetail.UnitSkills[1].SkillNumber, 3);
    EXPECT_EQ(supporters[1].IsFriend, 2) << "carried as the number it is";
    EXPECT_EQ(supporters[1].RentalFee, 300);
    // The flag is true for Equipment6 of the first supporter and false here, so both values are
    // seen to be read.
    EXPECT_FALSE(supporters[1].UnitDetail.Equipment1);

    const auto survivalAnswer = EndpointRequest::AnswerAs<SurvivalBattleSupporterUnitApiResponse>(survival);
    ASSERT_TRUE(survivalAnswer && survivalAnswer->Result);
    // The lock is held through a pointer-like member, so it has to be present before the next line
    // dereferences it.
    ASSERT_TRUE(survivalAnswer->Result->LockBattleSupporter);
    const auto& lock = *survivalAnswer->Result->LockBattleSupporter;
    EXPECT_EQ(lock.FriendId, "100200300");
    EXPECT_EQ(lock.Slot, 2);
    EXPECT_EQ(lock.DeckSlot, 4);
    EXPECT_TRUE(lock.IsLock);
    EXPECT_EQ(survivalAnswer->Result->BattleSupporters.size(), 1u);
}

} // namespace
} // namespace FeatureClientsB
