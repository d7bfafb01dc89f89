// The lottery, exchange shop and paid-currency store clients: each request on the
// wire with its answer read into its record, the JSON text of a shop purchase,
// the reports of draws and exchanges, and what their failures tell the caller.

#include "tests/src/Api/Client/ClientsFixture.h"

#include "src/Api/Client/GachaShop/BoxGachaLineupApiResponse.h"
#include "src/Api/Client/GachaShop/GachaApi.h"
#include "src/Api/Client/GachaShop/PurchaseApi.h"
#include "src/Api/Client/GachaShop/ShopApi.h"

namespace ClientsATests {
namespace {

using namespace Quarn::Api::Post;
using namespace Quarn::Api::Response;
using namespace Quarn::Api::Response::Purchasing;
using Quarn::Api::Connector::GachaApi;
using Quarn::Api::Connector::PurchaseApi;
using Quarn::Api::Connector::ShopApi;

// The two helpers work as a pair: one registers the answer, sends and returns the request as
// received, the other checks that request. The tests then look at the records their callbacks
// kept.
class GachaShopClientTest : public ClientsTest {
protected:
    // Sends one request through `send`, answered with the body; the request as
    // the server got it.
    LoopbackRequest SendAnswered(const std::string& path, const std::string& body, const std::function<void()>& send) {
        // The answer has to be in place before the send, since the request goes out and is
        // answered while the queue is pumped below.
        AnswerApi(path, body);
        const std::size_t before = ApiRequests().size();
        send();
        // Runs until the queue is idle, so the callbacks are done when this method returns. That
        // lets callers capture locals by reference in `send` and read them straight afterwards.
        PumpUntilIdle();
        // An EXPECT because the method returns a value; the fatal ASSERT form compiles only in
        // functions returning void. `send` must start exactly one request.
        EXPECT_EQ(ApiRequests().size(), before + 1);
        return ApiRequests().back();
    }
    // Takes the path without "/v1/", so the same text serves to register the answer and to check
    // the request.
    void ExpectRequest(const LoopbackRequest& request, const std::string& method, const std::string& path,
                       const FieldList& fields) {
        EXPECT_EQ(request.method, method);
        EXPECT_EQ(request.path, "/v1/" + path);
        // An empty list demands that the request carried no fields.
        EXPECT_EQ(FieldsOf(request), fields);
        ExpectIdentityHeaders(request);
    }
};

// Lineup, draw and exchange run one after another on the same client, each with its own answer.
TEST_F(GachaShopClientTest, TheLotteryReadsItsLineupsDrawsAndExchanges) {
    GachaApi client;
    std::shared_ptr<const GachaLineupApiResponse> lineup;
    LoopbackRequest request = SendAnswered("Gacha/Lineup", Fixture("gacha_lineup.json"), [&] {
        client.RequestLineup([&](std::shared_ptr<const GachaLineupApiResponse> answer) { lineup = std::move(answer); });
    });
    ExpectRequest(request, "GET", "Gacha/Lineup", {});
    // Checks the record and its Result separately, because a record can arrive with its Result
    // unset.
    ASSERT_TRUE(lineup && lineup->Result);
    ASSERT_EQ(lineup->Result->Lineup.size(), 1u);
    const GachaLineupApiResponse::Lineup& offer = lineup->Result->Lineup[0];
    EXPECT_EQ(offer.GachaLineupId, 101);
    EXPECT_EQ(offer.Name, "クリスマス召喚");
    EXPECT_EQ(offer.EndDateText, "2026-12-31 23:59:59");
    EXPECT_EQ(offer.CurrentUnitExchangePoint, 35);
    ASSERT_EQ(offer.UnitExchangeList.size(), 1u);
    ASSERT_TRUE(offer.UnitExchangeList[0].Bonus);
    EXPECT_EQ(offer.UnitExchangeList[0].Bonus->Amount, 30);
    ASSERT_EQ(offer.GachaUnitFeatures.size(), 2u);
    EXPECT_EQ(offer.GachaUnitFeatures[1].UnitId, 1102);
    ASSERT_EQ(offer.GachaSettings.size(), 2u);
    const GachaLineupApiResponse::GachaSetting& ten = offer.GachaSettings[1];
    // The numbers are gathered into one vector so that a failure prints the whole row. The order
    // is that of the expected list: a roll limit of 5 stands fourth and the 4 rolls remaining
    // stand last.
    EXPECT_EQ(std::vector<std::int32_t>({ten.GachaSettingId, ten.GachaLineupId, ten.OutPerRoll, ten.RollCountLimit,
                                         ten.DailyRollCountLimit, ten.CostType, ten.CostGachaTicketId, ten.CostAmount,
                                         ten.FixedCount, ten.Priority, ten.RemainingRollCount}),
              (std::vector<std::int32_t>{1012, 101, 10, 5, 1, 2, 4, 1, 1, 2, 4}));
    // An optional part of the answer, so it is checked before it is dereferenced.
    ASSERT_TRUE(lineup->Result->LostUnitExchangePoint);
    EXPECT_EQ(lineup->Result->LostUnitExchangePoint->Coin, 1500);

    std::shared_ptr<const GachaRollApiResponse> roll;
    request = SendAnswered("Gacha/Roll", Fixture("gacha_roll.json"), [&] {
        client.RequestRoll(GachaRollPost(101, 1012), [&](std::shared_ptr<const GachaRollApiResponse> answer) {
            // Written to the same event list as the analytics calls, which is what makes the order
            // of callback and report visible below.
            events.push_back("drawn");
            roll = std::move(answer);
        });
    });
    // The post takes the lineup id first and the setting id second; the two names here would show
    // a swap.
    ExpectRequest(request, "POST", "Gacha/Roll", {{"GachaLineupId", "101"}, {"GachaSettingId", "1012"}});
    ASSERT_TRUE(roll && roll->Result);
    ASSERT_EQ(roll->Result->GachaResults.size(), 2u);
    EXPECT_EQ(roll->Result->GachaResults[1].UnitId, 1003);
    EXPECT_EQ(roll->Result->GachaResults[1].PrizeItemCount, 5);
    EXPECT_EQ(roll->Result->GachaResults[1].UnitPiecesCount, 10);
    ASSERT_EQ(roll->Result->Lineup.size(), 1u);
    // The draw's answer brings a lineup of its own, with the rolls that remain after the draw.
    EXPECT_EQ(roll->Result->Lineup[0].GachaSettings[0].RemainingRollCount, 3);
    // The report carries the ids that were posted, lineup then setting, not the units drawn.
    EXPECT_EQ(analytics->reports, (std::vector<Report>{{"Gacha", {101, 1012}}}));
    // The caller's callback has to run before the draw is reported.
    EXPECT_EQ(EventsFrom("drawn"), (std::vector<std::string>{"drawn", "analytics Gacha"}));

    std::shared_ptr<const GachaUnitExchangeApiResponse> exchanged;
    request = SendAnswered("Gacha/UnitExchange", Fixture("gacha_unit_exchange.json"), [&] {
        // The exchange takes a failure action as well. Here it fails the test if it is called at
        // all.
        client.RequestUnitExchange(
            GachaUnitExchangePost(101, 1101),
            [&](std::shared_ptr<const GachaUnitExchangeApiResponse> answer) { exchanged = std::move(answer); },
            [] { FAIL() << "no failure"; });
    });
    ExpectRequest(request, "POST", "Gacha/UnitExchange", {{"GachaLineupId", "101"}, {"UnitId", "1101"}});
    ASSERT_TRUE(exchanged && exchanged->Result);
    ASSERT_EQ(exchanged->Result->Rewards.size(), 2u);
    EXPECT_EQ(exchanged->Result->Rewards[0].ItemType, 7);
    EXPECT_EQ(exchanged->Result->Rewards[0].ItemId, 1101);
    // The lineup read at the start had 35 points; the one that comes back with the exchange has 0.
    EXPECT_EQ(exchanged->Result->Lineup[0].CurrentUnitExchangePoint, 0);
}

// The report must not depend on a callback being there. Setting 1011 in place of 1012 also shows
// that the reported id follows the post.
TEST_F(GachaShopClientTest, ADrawWithoutACallbackIsStillReported) {
    SendAnswered("Gacha/Roll", Fixture("gacha_roll.json"),
                 [] { GachaApi().RequestRoll(GachaRollPost(101, 1011), {}); });
    EXPECT_EQ(analytics->reports, (std::vector<Report>{{"Gacha", {101, 1011}}}));
}

// The connection itself fails here, so there is no answer code: the caller is told first, then the
// connector asks whether to go on.
TEST_F(GachaShopClientTest, AUnitExchangeLostOnTheWayTellsTheCallerOnceBeforeTheConnectorsDialog) {
    // Nothing listens where the API server should be.
    TestSupport::ClosedPort closed;
    // Points the API at a port with no listener. The order counts: install the settings, clear the
    // URL dictionary, then send, so that the request is built with this address.
    App::Settings::Install(
        ApiTests::BuildSettingsWith({{"ApiBaseUrl", "https://127.0.0.1:" + std::to_string(closed.Port())}}));
    UrlDefine::ClearUrlDic();
    int succeeded = 0;
    int failed = 0;
    // Starts at a count this test cannot reach, so a failure action that never ran is not mistaken
    // for one that saw 0 dialogs.
    std::size_t dialogsWhenTold = 99;
    GachaApi().RequestUnitExchange(
        GachaUnitExchangePost(101, 1101), [&](auto) { ++succeeded; },
        [&] {
            ++failed;
            // Taken inside the callback, because by the time the pumping returns the dialog is
            // already up.
            dialogsWhenTold = modal->Count();
        });
    PumpUntilDialogs(1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(dialogsWhenTold, 0u) << "the caller hears first";
    // A lost connection brings a question with two answers, not a plain error message.
    EXPECT_EQ(modal->Last().kind, ApiTests::DialogKind::ErrorYesNo);
    EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionFailedTitle));
    modal->AnswerLast(false); // give up: the queue is cleared
    // Pumps on after the refusal to show that giving up neither calls the failure action a second
    // time nor reports a success.
    PumpUntilIdle();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
}

// Reads the record straight from its text: no client, request or queue takes part.
TEST_F(GachaShopClientTest, TheBoxDrawAnswerReadsWhole) {
    const auto parsed = BoxGachaLineupApiResponse::Parse(Fixture("box_gacha_lineup.json"));
    // The cast gives null both for a failed parse and for a record of another type, so the one
    // ASSERT below covers the two.
    const auto answer = std::dynamic_pointer_cast<BoxGachaLineupApiResponse>(parsed);
    ASSERT_TRUE(answer && answer->Result);
    const BoxGachaLineupApiResponse::Response& box = *answer->Result;
    // This flag belongs to the whole answer; the lineup below has a CanReset of its own, the last
    // number in its row.
    EXPECT_EQ(box.CanReset, 1);
    ASSERT_EQ(box.Lineups.size(), 1u);
    const BoxGachaLineupApiResponse::Lineup& lineup = box.Lineups[0];
    EXPECT_EQ(std::vector<std::int32_t>({lineup.GachaBoxLineupId, lineup.EventId, lineup.Step, lineup.TotalStep,
                                         lineup.LimitBoxDropCount, lineup.NoticeId, lineup.CanReset}),
              (std::vector<std::int32_t>{12, 7, 2, 5, 120, 78, 1}));
    EXPECT_EQ(lineup.Name, "聖夜の交換ボックス");
    ASSERT_EQ(lineup.GachaBoxSteps.size(), 1u);
    ASSERT_EQ(lineup.GachaBoxSteps[0].GachaBoxItemGroups.size(), 2u);
    // The second item group, which the size check above guarantees to exist.
    const BoxGachaLineupApiResponse::GachaBoxItem& item = lineup.GachaBoxSteps[0].GachaBoxItemGroups[1];
    // The drops so far, 13, come second in the row and their limit, 40, last.
    EXPECT_EQ(std::vector<std::int32_t>({item.GachaBoxItemGroupId, item.SlotDropCount, item.ItemType, item.ItemId,
                                         item.Amount, item.IsResetItem, item.LimitSlotDropCount}),
              (std::vector<std::int32_t>{202, 13, 3, 0, 2000, 0, 40}));
    ASSERT_EQ(lineup.GachaBoxStepButtons.size(), 2u);
    EXPECT_EQ(lineup.GachaBoxStepButtons[1].GachaBoxButtonNo, 2);
    // CanRoll is a number in this record, whereas the badge entries below are read as true or
    // false.
    EXPECT_EQ(lineup.GachaBoxStepButtons[1].CanRoll, 0);
    ASSERT_EQ(box.GachaBoxResults.size(), 1u);
    EXPECT_EQ(box.GachaBoxResults[0].DropCount, 1);
    ASSERT_TRUE(box.Badge);
    EXPECT_TRUE(box.Badge->GachaBox);
    EXPECT_FALSE(box.Badge->Mission);
}

// The purchase is a JSON array placed as text in a single form field, with both the id and the
// amount written as strings. Each kind of purchase hands on just its own part of the shop lineup.
TEST_F(GachaShopClientTest, APurchaseSendsItsLineupAsJsonTextAndReportsTheExchange) {
    struct Case {
        const char* path;
        std::int32_t lineupId;
        std::uint64_t amount;
        // Chooses between the two purchase calls, and is expected as the first number of the
        // report, 1 or 0.
        bool prizeItem;
        std::string value;
    };
    const Case cases[] = {
        {"Shop/PrizeItem/Purchase", 12, 1, true, R"([{"LineupId":"12", "Amount":"1"}])"},
        {"Shop/SurvivalMedal/Purchase", 7, 3, false, R"([{"LineupId":"7", "Amount":"3"}])"},
        // The count is unsigned 64-bit and travels whole.
        {"Shop/PrizeItem/Purchase", 13, 5'000'000'000ULL, true, R"([{"LineupId":"13", "Amount":"5000000000"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Reports and events are cleared on each pass because the checks below compare complete
        // lists; the second case would otherwise also find the first one's report.
        analytics->reports.clear();
        events.clear();
        // The two calls hand on different types, so there is one pointer for each; the one not in
        // use stays null.
        std::shared_ptr<const ShopLineupApiResponse::ShopPrizeItem> prizeItem;
        std::shared_ptr<const ShopLineupApiResponse::ShopSurvivalMedal> medal;
        // Both kinds are answered with the same text, which holds the two lineups.
        const LoopbackRequest request = SendAnswered(c.path, Fixture("shop_lineup.json"), [&] {
            if (c.prizeItem) {
                ShopApi().RequestPrizeItemPurchase(c.lineupId, c.amount, [&](auto lineup) {
                    events.push_back("bought");
                    prizeItem = std::move(lineup);
                });
            } else {
                ShopApi().RequestSurvivalMedalPurchase(c.lineupId, c.amount, [&](auto lineup) {
                    events.push_back("bought");
                    medal = std::move(lineup);
                });
            }
        });
        // Compares the decoded value, so the JSON must match to the character, including the space
        // after the comma.
        ExpectRequest(request, "POST", c.path, {{"PurchaseLineups", c.value}});
        // Looks at the raw body: no bracket, brace, quote or space may stand in it unencoded. The
        // search returns npos when it finds none of them.
        EXPECT_EQ(request.body.find_first_of("[]{}\" "), std::string::npos) << "sent encoded: " << request.body;
        // The first case expects {1, 12, 1} and the second {0, 7, 3}. The third expects
        // 5000000000, which is more than 32 bits can hold, so the report needs its 64-bit number.
        const Report exchanged{"ExchangeShop", {c.prizeItem ? 1 : 0, c.lineupId, static_cast<std::int64_t>(c.amount)}};
        EXPECT_EQ(analytics->reports, std::vector<Report>{exchanged});
        EXPECT_EQ(EventsFrom("bought"), (std::vector<std::string>{"bought", "analytics ExchangeShop"}));
        if (c.prizeItem) {
            ASSERT_TRUE(prizeItem);
            ASSERT_EQ(prizeItem->ShopPrizeItemLineup.size(), 2u);
            // The row comes from the answer and not from the id that was bought: the third case
            // buys 13 and still reads row 12 here.
            const ShopLineupApiResponse::ShopPrizeItemLineup& row = prizeItem->ShopPrizeItemLineup[0];
            EXPECT_EQ(std::vector<std::int32_t>({row.ShopPrizeItemLineupId, row.ItemType, row.ItemId, row.ItemAmount,
                                                 row.ShopPrizeItemCostSettingId, row.Priority, row.CostAmount,
                                                 row.ExchangeCountLimit}),
                      (std::vector<std::int32_t>{12, 4, 2, 1, 3, 1, 25, 99}));
        } else {
            ASSERT_TRUE(medal);
            EXPECT_EQ(medal->ResetCost, 50);
            ASSERT_EQ(medal->ShopSurvivalMedalLineup.size(), 1u);
            // This row has its cost before its priority, 120 then 1, while the prize item row
            // above lists the priority first.
            const ShopLineupApiResponse::ShopSurvivalMedalLineup& row = medal->ShopSurvivalMedalLineup[0];
            EXPECT_EQ(std::vector<std::int32_t>({row.ShopSurvivalMedalLineupId, row.ItemType, row.ItemId,
                                                 row.ItemAmount, row.CostAmount, row.Priority, row.ExchangeCountLimit}),
                      (std::vector<std::int32_t>{7, 9, 1003, 5, 120, 1, 3}));
        }
    }
}

// Both calls hand on the complete record, unlike a purchase, which passes on one of its two parts.
TEST_F(GachaShopClientTest, TheShopLineupAndTheMedalResetHandOnBothLineups) {
    struct Case {
        const char* path;
        const char* method;
        // Takes the callback by value so that it can be moved on into the client.
        std::function<void(ShopApi::LineupSucceeded)> send;
    };
    const Case cases[] = {
        {"Shop/Lineup", "GET", [](ShopApi::LineupSucceeded done) { ShopApi().RequestLineup(std::move(done)); }},
        {"Shop/SurvivalMedal/Reset", "POST",
         [](ShopApi::LineupSucceeded done) { ShopApi().RequestSurvivalMedalReset(std::move(done)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<const ShopLineupApiResponse> answer;
        const LoopbackRequest request = SendAnswered(c.path, Fixture("shop_lineup.json"), [&] {
            c.send([&](std::shared_ptr<const ShopLineupApiResponse> lineups) { answer = std::move(lineups); });
        });
        // The reset is a POST with no fields: the path alone says what is to be done.
        ExpectRequest(request, c.method, c.path, {});
        ASSERT_TRUE(answer && answer->Result);
        // Either part may be unset in the record, so both are checked before they are read.
        ASSERT_TRUE(answer->Result->ShopSurvivalMedal && answer->Result->ShopPrizeItem);
        EXPECT_EQ(answer->Result->ShopPrizeItem->ShopPrizeItemLineup.size(), 2u);
        EXPECT_EQ(answer->Result->ShopSurvivalMedal->ResetCost, 50);
    }
    // Checked after both passes: neither reading the shop nor resetting the medals counts as an
    // exchange.
    EXPECT_TRUE(analytics->reports.empty());
}

// Walks through the store's requests on one client: lineup, start, purchase and a reported
// failure. Each must send its own fields and open no dialog.
TEST_F(GachaShopClientTest, TheStoreReadsItsPacksAndPassesThePurchaseStepsOn) {
    PurchaseApi client;
    std::shared_ptr<const ShopStoreLineupApiResponse> lineup;
    LoopbackRequest request = SendAnswered("Shop/Store/Lineup", Fixture("store_lineup.json"), [&] {
        client.RequestLineup([&](auto answer) { lineup = std::move(answer); });
    });
    ExpectRequest(request, "GET", "Shop/Store/Lineup", {});
    ASSERT_TRUE(lineup && lineup->Result);
    ASSERT_EQ(lineup->Result->ShopStoreItemLineup.size(), 1u);
    const ShopStoreLineupApiResponse::Lineup& pack = lineup->Result->ShopStoreItemLineup[0];
    // All the numbers of a pack in one row. The daily limit of 0 is kept as it is served, next to
    // a total limit of 1.
    EXPECT_EQ(std::vector<std::int32_t>(
                  {pack.ShopStoreLineupId, pack.AppStoreItemId, pack.PlayStoreItemId, pack.ShopStoreBonusId,
                   pack.EffectType, pack.TabType, pack.Priority, pack.PurchaseCountLimit, pack.DailyPurchaseCountLimit,
                   pack.Price, pack.PaidDiamond, pack.FreeDiamond, pack.ExchangeCountLimit, pack.RemainingDay}),
              (std::vector<std::int32_t>{301, 11, 21, 5, 1, 2, 3, 1, 0, 1200, 1200, 300, 1, 37}));
    // Dates stay text in the record and are compared exactly as served, with no conversion to a
    // time.
    EXPECT_EQ(std::vector<std::string>({pack.Name, pack.Description, pack.StartDate, pack.EndDate, pack.ImageName,
                                        pack.ShowVersion, pack.ProductId, pack.ExpiresDate, pack.PageKey}),
              (std::vector<std::string>{"ダイヤ パック", "初回限定ボーナス付き", "2026-12-01 00:00:00",
                                        "2027-01-31 23:59:59", "store_pack_301", "1.2.0",
                                        "com.example.quarn.diamond_1200", "2027-01-31 23:59:59", "pack_301"}));
    ASSERT_EQ(pack.Bonus.size(), 1u);
    EXPECT_EQ(pack.Bonus[0].Amount, 3);

    int started = 0;
    request = SendAnswered("Shop/Store/PurchaseStart", Fixture("envelope.json"), [&] {
        // The success callback takes nothing, since the start brings no record; the failure
        // callback takes the error code.
        client.RequestPurchaseStart(
            "com.example.quarn.diamond_1200", [&] { ++started; }, [](int) { FAIL() << "no failure"; });
    });
    ExpectRequest(request, "POST", "Shop/Store/PurchaseStart", {{"ProductId", "com.example.quarn.diamond_1200"}});
    EXPECT_EQ(started, 1);

    // A receipt is the platform's text: quotes, "&" and "=" travel inside the one field.
    const std::string receipt = R"({"orderId":"GPA.1234","signature":"a+b/c=&Receipt=forged"})";
    std::shared_ptr<const ShopStorePurchaseResponse> purchased;
    // Answered with the same text as the lineup: the purchase answer holds the store's packs in
    // the same form.
    request = SendAnswered("Shop/Store/Purchase", Fixture("store_lineup.json"), [&] {
        client.RequestPurchase(
            receipt, [&](auto answer) { purchased = std::move(answer); }, [](int) { FAIL() << "no failure"; });
    });
    // The receipt itself contains "&Receipt=forged". Sent unencoded it would arrive as a second
    // Receipt field, and the comparison with a single field would fail.
    ExpectRequest(request, "POST", "Shop/Store/Purchase", {{"Receipt", receipt}});
    ASSERT_TRUE(purchased && purchased->Result);
    EXPECT_EQ(purchased->Result->ShopStoreItemLineup[0].ProductId, "com.example.quarn.diamond_1200");

    // This call takes no callbacks, so the request on the wire is all there is to check.
    request = SendAnswered("Shop/Store/PurchaseFail", Fixture("envelope.json"),
                           [&] { client.RequestPurchaseFail("com.example.quarn.diamond_1200", 4); });
    // The reason is passed as the number 4 and travels as the text "4".
    ExpectRequest(request, "POST", "Shop/Store/PurchaseFail",
                  {{"ProductId", "com.example.quarn.diamond_1200"}, {"PurchaseFailureReason", "4"}});
    EXPECT_EQ(modal->Count(), 0u);
}

// A failure code reaches the caller and the connector both: telling the caller does not claim the
// error, so the dialog still comes.
TEST_F(GachaShopClientTest, AFailedStoreStepTellsTheCallerItsCodeAndTheConnectorStillShowsIt) {
    struct Case {
        const char* path;
        int code;
        std::function<void(PurchaseApi&, std::function<void(int)>)> send;
        // The expected title differs by case: 109003 comes under the connection error title and
        // 109000 under the default one.
        GameStrings::Key title;
    };
    const std::vector<Case> cases = {
        {"Shop/Store/PurchaseStart", 109003,
         [](PurchaseApi& client, std::function<void(int)> failed) {
             client.RequestPurchaseStart(
                 "com.example.quarn.diamond_1200", [] {}, std::move(failed));
         },
         GameStrings::Key::ConnectionErrorTitle},
        {"Shop/Store/Purchase", 109000,
         [](PurchaseApi& client, std::function<void(int)> failed) {
             client.RequestPurchase(
                 "receipt", [](auto) {}, std::move(failed));
         },
         GameStrings::Key::ErrorDefaultTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, ApiTests::Envelope(c.code, "購入できませんでした"));
        const std::size_t dialogs = modal->Count();
        // A list instead of a single number, so that one comparison checks both the code and how
        // often it was told.
        std::vector<int> told;
        PurchaseApi client;
        c.send(client, [&](int code) { told.push_back(code); });
        PumpUntilDialogs(dialogs + 1);
        // The caller has its code while the dialog is still open.
        EXPECT_EQ(told, std::vector<int>{c.code});
        EXPECT_EQ(modal->LastTitle(), Text(c.title));
        modal->CloseLast();
        PumpUntilIdle();
        // The same single entry after closing and pumping on: the close does not tell the caller
        // again.
        EXPECT_EQ(told, std::vector<int>{c.code});
    }
}

} // namespace
} // namespace ClientsATests
