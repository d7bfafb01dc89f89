/*
 * Answers for a device's own account: `User` finds or creates it and sends its tables, `Login`
 * sends a bonus calendar and `Home` sends fixed screen settings. Table rows are stored as JSON
 * text, which `StartingRows` dumps when the account is created and `AllRows` parses back for the
 * answer. `Login` and `Home` need an existing account, so a new device has to call `User` first.
 */
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

#include <openssl/rand.h>

#include <cstdio>

namespace LocalServer {

namespace {

// The sample units a new account starts with (resources/master/Units.json).
constexpr int kStartingUnits[] = {1001, 1002, 1003, 1004, 1005, 1006};
constexpr int kFinishedTutorial = 7;

// Sixteen random bytes as 32 lowercase hex digits, used as the `Id` of a single unit.
std::string RandomId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw ServerError("local server: no random bytes");
    char text[33];
    // Each call writes two digits and a terminator, which the next call overwrites; the last one
    // lands in text[32]. The zero padding keeps the pairs aligned: byte 10 becomes "0a".
    for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return text;
}

// The rows of a new account: a first-level player with full stamina, a
// wallet, a profile, six units in one team, the Bastion's training and the
// strategy attack at their first level (the master tables start there), and
// the tutorial recorded as finished, so that the client goes home.
TableRows StartingRows(const std::string& now) {
    nlohmann::json units = nlohmann::json::array();
    // Stays empty: a new account gets the table with no rows in it.
    nlohmann::json skills = nlohmann::json::array();
    nlohmann::json team = {{"Name", "チーム1"}, {"TeamId", 1}};
    int slot = 1;
    for (const int unitId : kStartingUnits) {
        nlohmann::json unit = {{"Id", RandomId()}, {"UnitId", unitId}, {"TotalExp", 0},
                               {"UnitLevel", 1},   {"Rarity", 1},      {"Rank", 1}};
        for (int e = 1; e <= 6; ++e) unit["Equipment" + std::to_string(e)] = false;
        unit["CreatedAt"] = now;
        units.push_back(std::move(unit));
        // Fills Slot1 to Slot6 in the order of the list, so Slot1 holds 1001 and Slot6 holds 1006.
        // The slots hold the `UnitId`, not the random `Id`.
        team["Slot" + std::to_string(slot++)] = unitId;
    }
    // Each value in the map below has to be valid JSON text, since `AllRows` parses it; the bare
    // "0" at the end is a JSON number.
    const auto text = [](const nlohmann::json& value) { return value.dump(); };
    return {
        {"UserAttribute",
         text({{"Stamina", 50}, {"StaminaMax", 50}, {"Level", 1}, {"TotalExp", 0}, {"LastHealTime", now}})},
        {"Wallet", text({{"FreeDiamond", 300}, {"PaidDiamond", 0}, {"PrizeItem", 0}, {"Coin", 10000}})},
        {"Profile", text({{"Name", "プレイヤー"}, {"Comment", ""}, {"FavoriteUnitId", kStartingUnits[0]}})},
        {"Units", text(units)},
        {"UnitSkills", text(skills)},
        {"Teams", text(nlohmann::json::array({team}))},
        {"BattleBase", text({{"ChargePointRateLevel", 1}, {"MaxPointRateLevel", 1}})},
        {"BattleStrategyAttack", text({{"AttackLevel", 1}, {"ChargeLevel", 1}})},
        {"Tutorial", text({{"Status", kFinishedTutorial}, {"IsTutorial", 0}})},
        {"DayStaminaRecoveryCount", "0"},
    };
}

// Every table of the account, to be replaced on the client.
UserUpdate AllRows(ServerState& state, std::int64_t userId) {
    UserUpdate update;
    for (const auto& [table, rows] : state.accounts.Rows(userId)) {
        // The name goes into both members: the list of tables to refresh and the map of their new
        // rows. Empty tables are included too.
        update.refreshNames.push_back(table);
        update.user[table] = nlohmann::json::parse(rows);
    }
    return update;
}

// Builds one seven-day calendar from `now` alone, with the first day marked as rewarded.
nlohmann::json LoginBonus(const std::string& now) {
    nlohmann::json rewards = nlohmann::json::array();
    // One amount per day, read as `coins[day - 1]`, so the loop bound and this list have to change
    // together. Day 3 gives 3000 coins at PosX -300 + 2 * 100 = -100; the row runs from -300 to
    // 300.
    const int coins[] = {1000, 2000, 3000, 4000, 5000, 6000, 10000};
    for (int day = 1; day <= 7; ++day) {
        rewards.push_back({{"LoginBonusId", 1},
                           {"SequenceNum", day},
                           {"ItemType", 3},
                           {"ItemId", 0},
                           {"Amount", coins[day - 1]},
                           {"IsRewarded", day == 1},
                           {"VoiceFileName", ""},
                           {"PosX", -300 + (day - 1) * 100},
                           {"PosY", 0},
                           {"Scale", 100},
                           {"IsDisplayAmountText", true}});
    }
    // The start date takes the first ten characters of `now`, so that text has to begin with a
    // date such as "2020-01-01".
    return nlohmann::json::array({{{"LoginBonusId", 1},
                                   {"LoginBonusName", "はじめてのログインボーナス"},
                                   {"Priority", 1},
                                   {"StartDate", now.substr(0, 10) + " 00:00:00"},
                                   {"EndDate", "2099-12-31 23:59:59"},
                                   {"BackGroundId", 1},
                                   {"Rewards", std::move(rewards)}}});
}

} // namespace

void AddUserEndpoints(RouteTable& routes) {
    // The device's account; a device without one gets a new account.
    routes.Add({"GET", "User", Access::AccountOrNew, [](Context& context) {
                    ServerState& state = context.state;
                    if (!context.account) {
                        const std::string now = state.NowText();
                        // Keeps the new account in the context, so the code below reads a found
                        // and a created account alike. The same `now` stamps the account and its
                        // rows.
                        context.account = state.accounts.Create(context.uuid, now, StartingRows(now));
                    }
                    const Account& account = *context.account;
                    // The user id is sent as text here, while the take-over routes send it as a
                    // number.
                    const nlohmann::json user = {{"UserId", std::to_string(account.userId)},
                                                 {"Uuid", account.uuid},
                                                 {"UidHash", state.UidHash(account.uuid)},
                                                 {"Password", ""},
                                                 {"FakeTime", ""},
                                                 {"CreatedAt", account.createdAt}};
                    return Success(context, {{"User", user}}, AllRows(state, account.userId));
                }});
    routes.Add({"POST", "Login", Access::Account, [](Context& context) {
                    return Success(context, {{"LoginBonus", LoginBonus(context.state.NowText())}});
                }});
    routes.Add({"GET", "Home", Access::Account, [](Context& context) {
                    // The outermost braces make an array, here with one settings object in it.
                    const nlohmann::json settings = {{{"BackGroundImage", "home_bg_1"},
                                                      {"StartDate", "2020-01-01 00:00:00"},
                                                      {"EndDate", "2099-12-31 23:59:59"}}};
                    return Success(
                        context, {{"HomeSettings", settings},
                                  {"HomeBannerSettings", nlohmann::json::array()},
                                  {"Badge", {{"Present", 0}, {"Mission", false}, {"Chara", false}, {"Gacha", false}}}});
                }});
}

} // namespace LocalServer
