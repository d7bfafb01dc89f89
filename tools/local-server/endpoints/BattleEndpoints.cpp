/*
 * Runs the start and the result of a battle for five quest kinds through one pair of handlers,
 * steered by a Quest description. Start checks the form, stage, team and stamina, takes the
 * stamina and saves an open battle record with the account. Result needs that record: it takes the
 * stage and the stamina cost from it, then records the clear, grants rewards and saves without a
 * battle. Both work on a parsed copy of the account's tables, so a refusal on the way leaves the
 * stored account as it was.
 */
#include "tools/local-server/ServerState.h"
#include "tools/local-server/endpoints/Endpoints.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace LocalServer {

namespace {

// Refusal codes. The first goes out with HTTP status 400 through Malformed; the others use
// Failure's default status of 200.
constexpr int kParamIllegal = 106002;
constexpr int kIrregularEnd = 107000;
constexpr int kNoStamina = 107001;
constexpr int kNoStage = 107002;
constexpr int kBadTeam = 107004;

// The longest friend id the forms may carry.
constexpr std::size_t kMaxFriendIdLength = 64;
// A drop of this probability (parts per 10,000) always falls.
constexpr int kCertainDrop = 10000;
// A reward setting row numbers its columns from 1: RewardId1 to RewardId5, each with its
// DropProbability.
constexpr int kMainRewardSlots = 5;
// Rank 0 is a lost battle; 1 to 3 are clears.
constexpr int kMaxClearRank = 3;
// The bosses whose damage a boss battle record carries.
constexpr std::size_t kBossValueSlots = 5;

// Reward kinds the sample account holds; others are reported but not kept.
constexpr int kDiamond = 1;
constexpr int kCoin = 2;
constexpr int kStamina = 3;
constexpr int kPlayerExp = 4;
constexpr int kPrizeItem = 7;

// One quest kind: its endpoints, its stage table, the fields naming a stage
// (in the forms and in the stage and clear rows) and the table of its clears.
struct Quest {
    // Written into the open battle record by Start and compared by Result, so a battle started as
    // one kind cannot be ended as another.
    const char* name;
    const char* startPath;
    const char* resultPath;
    const char* stageTable;
    std::vector<std::string> keys;
    const char* clearTable;
    // The clear rows keep the best rank.
    bool clearRank;
};

// The handlers tell kinds apart by the address of these constants (&quest == &kSurvival), so a
// Quest must be passed by reference or pointer; a copy would lose the rules special to its kind.
const Quest kStory{
    "Story", "Stage/BattleStart", "Stage/BattleResult", "Stages", {"ChapterId", "StageId", "StageMode"}, "Stages",
    true};
const Quest kSpecial{
    "Special", "Stage/Special/BattleStart", "Stage/Special/BattleResult", "SpecialStages", {"StageId"}, "SpecialStages",
    true};
const Quest kEvent{"Event",       "Stage/Event/BattleStart",           "Stage/Event/BattleResult",
                   "EventStages", {"EventId", "StageId", "StageMode"}, "EventStages",
                   true};
const Quest kEventBoss{"EventBoss",
                       "Stage/Event/Boss/BattleStart",
                       "Stage/Event/Boss/BattleResult",
                       "EventBossStages",
                       {"EventId", "StageId"},
                       "EventBossStages",
                       true};
// Without a rank in the clear rows, a survival stage counts as cleared as soon as its row exists.
const Quest kSurvival{"Survival",
                      "Stage/Survival/BattleStart",
                      "Stage/Survival/BattleResult",
                      "SurvivalStages",
                      {"StageMode", "StageId"},
                      "SurvivalStages",
                      false};

using Json = nlohmann::json;

// -- the form

std::optional<std::int64_t> ParseInt(const std::string& text) {
    std::int64_t value = 0;
    // At most 18 characters always fit: 18 nines are below the 64-bit limit of about 9.2 * 10^18.
    if (text.empty() || text.size() > 18) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused, and so are "+5" and "
    // 5", which from_chars does not accept.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer field within [low, high].
std::optional<std::int64_t> IntField(const Context& context, const std::string& name, std::int64_t low,
                                     std::int64_t high) {
    const auto text = context.Field(name);
    const auto value = text ? ParseInt(*text) : std::nullopt;
    // Missing, malformed and out of range all give none, so a caller needs one test only.
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Integers joined by ","; the empty text is the empty list.
std::optional<std::vector<std::int64_t>> ListField(const Context& context, const std::string& name,
                                                   std::size_t maxCount) {
    const auto text = context.Field(name);
    if (!text) return std::nullopt;
    std::vector<std::int64_t> values;
    if (text->empty()) return values;
    std::stringstream parts(*text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto value = ParseInt(part);
        // An empty part, as in "1,,2", fails in ParseInt. Zero is allowed, since it marks an empty
        // team cell.
        if (!value || *value < 0 || values.size() >= maxCount) return std::nullopt;
        values.push_back(*value);
    }
    // getline yields no last empty part for "1,2,", so a trailing comma has to be caught here.
    if (text->back() == ',') return std::nullopt;
    return values;
}

// An empty id passes and differs from a missing field; Start uses that to see whether a supporter
// was chosen.
std::optional<std::string> FriendIdField(const Context& context) {
    auto text = context.Field("BattleSupporterFriendId");
    if (!text || text->size() > kMaxFriendIdLength) return std::nullopt;
    return text;
}

Answer Malformed(const Context& context, const std::string& what) {
    return Failure(context.state, kParamIllegal, "The battle form is missing or has a malformed " + what + ".", 400);
}

// -- master data and the account's tables

// A master table by its fixed name: the tables handed out, or the event
// tables read from the master folder.
Json MasterTable(const ServerState& state, const std::string& name) {
    // The table is parsed anew at each call and returned by value, so callers may filter it freely
    // but should not fetch it inside a loop. Event tables are never in the store and fall through
    // to the file.
    if (const MasterStore::Table* table = state.master.Find(name)) return Json::parse(table->rows);
    std::ifstream in(std::filesystem::path(state.options.resourcesDir) / "master" / (name + ".json"), std::ios::binary);
    if (!in) throw ServerError("local server: no master table " + name);
    return Json::parse(in);
}

// A missing field, a null and a text all read as 0, which the callers take as "none" for ids,
// costs and ranks.
int Int(const Json& row, const char* field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// A key missing from the row compares as 0, but one missing from keys throws, so keys must come
// from StageKeys or a saved battle.
bool SameStage(const Json& row, const Quest& quest, const Json& keys) {
    return std::all_of(quest.keys.begin(), quest.keys.end(),
                       [&](const std::string& key) { return Int(row, key.c_str()) == keys.at(key).get<int>(); });
}

// The row is returned as a copy because the parsed table ends with the loop.
std::optional<Json> FindStage(const ServerState& state, const Quest& quest, const Json& keys) {
    for (const Json& row : MasterTable(state, quest.stageTable)) {
        if (SameStage(row, quest, keys)) return row;
    }
    return std::nullopt;
}

// The account's tables by name, read once per request; the tables a request
// changed are written back together.
class Tables {
public:
    // All tables are parsed into memory here; nothing reaches the account store until a handler
    // passes ChangedRows to SaveBattle.
    Tables(ServerState& state, std::int64_t userId) {
        for (const auto& [table, rows] : state.accounts.Rows(userId)) m_tables[table] = Json::parse(rows);
    }
    // The table, made as `empty` when the account has none yet.
    Json& Get(const std::string& name, const Json& empty) {
        // Map entries do not move when others are added, so a reference to one table stays good
        // while another is created. A table made here is saved only if it is also marked Changed.
        const auto found = m_tables.find(name);
        return found != m_tables.end() ? found->second : m_tables.emplace(name, empty).first->second;
    }
    Json& Object(const std::string& name) { return Get(name, Json::object()); }
    Json& List(const std::string& name) { return Get(name, Json::array()); }
    // Must be called after each edit, or the edit is neither saved nor sent. Repeated calls keep
    // one entry, in order of first change.
    void Changed(const std::string& name) {
        if (std::find(m_changed.begin(), m_changed.end(), name) == m_changed.end()) m_changed.push_back(name);
    }
    // The at() call throws for a name that was marked Changed but never fetched through Get.
    TableRows ChangedRows() const {
        TableRows rows;
        for (const std::string& name : m_changed) rows.emplace_back(name, m_tables.at(name).dump());
        return rows;
    }
    // Changed tables go out whole, as tables to replace rather than merge.
    UserUpdate Update() const {
        UserUpdate update;
        for (const std::string& name : m_changed) {
            update.refreshNames.push_back(name);
            update.user[name] = m_tables.at(name);
        }
        return update;
    }

private:
    std::map<std::string, Json> m_tables;
    std::vector<std::string> m_changed;
};

// The stage's drops that always fall: its main rewards of certain probability.
Json CertainDrops(const ServerState& state, const Json& stage) {
    // Start calls this for the number of drops and Result for the drops themselves; with no random
    // draw, the same master data gives both the same answer.
    Json drops = Json::array();
    const int setting = Int(stage, "MainRewardSettingId");
    if (setting == 0) return drops;
    const Json rewards = MasterTable(state, "StageMainRewards");
    for (const Json& row : MasterTable(state, "StageMainRewardSettings")) {
        if (Int(row, "MainRewardSettingId") != setting) continue;
        for (int slot = 1; slot <= kMainRewardSlots; ++slot) {
            const std::string n = std::to_string(slot);
            const int rewardId = Int(row, ("RewardId" + n).c_str());
            // Slots below certainty are left out, not drawn: with probabilities 10000, 5000 and
            // 10000 only the first and third slot count.
            if (rewardId == 0 || Int(row, ("DropProbability" + n).c_str()) < kCertainDrop) continue;
            for (const Json& reward : rewards) {
                if (Int(reward, "RewardId") == rewardId) {
                    drops.push_back({{"ItemType", Int(reward, "ItemType")},
                                     {"ItemId", Int(reward, "ItemId")},
                                     {"Amount", Int(reward, "Amount")}});
                }
            }
        }
        // One row describes a setting, so the search ends with the first match.
        break;
    }
    return drops;
}

// Declared ahead because BossBattle uses it above its definition.
void SetBossValues(Json& battle, const std::vector<std::int64_t>& values);

// A reward group spans several rows, so the loop collects all matches and does not stop at the
// first.
Json FirstRewards(const ServerState& state, const Json& stage) {
    Json rewards = Json::array();
    const int group = Int(stage, "FirstRewardGroupId");
    if (group == 0) return rewards;
    for (const Json& row : MasterTable(state, "StageFirstRewardGroups")) {
        if (Int(row, "FirstRewardGroupId") == group) {
            rewards.push_back(
                {{"ItemType", Int(row, "ItemType")}, {"ItemId", Int(row, "ItemId")}, {"Amount", Int(row, "Amount")}});
        }
    }
    return rewards;
}

// A field that is missing or not an integer counts as 0 and is created by the assignment.
void Add(Json& record, const char* field, std::int64_t amount) {
    const auto found = record.find(field);
    const std::int64_t before = found != record.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
    record[field] = before + amount;
}

// The player's level and stamina limit for the experience held.
void SetLevel(const ServerState& state, Json& attribute) {
    const std::int64_t exp = attribute.value("TotalExp", std::int64_t{0});
    for (const Json& row : MasterTable(state, "PlayerLevelSettings")) {
        // A row is taken only when its experience is reached and its level is above the current
        // one, so the order of rows does not matter and a level never falls. At level 3 with 250
        // held, a level 4 row at 200 is taken and a level 5 row at 300 is not.
        if (row.value("Exp", std::int64_t{0}) > exp || Int(row, "Level") <= Int(attribute, "Level")) continue;
        attribute["Level"] = Int(row, "Level");
        attribute["StaminaMax"] = Int(row, "StaminaMax");
    }
}

// Grants what the sample account can hold of a reward.
void Grant(ServerState& state, Tables& tables, const Json& reward) {
    const int amount = Int(reward, "Amount");
    // Leaving early keeps a table without any real change out of the save and the answer.
    if (amount == 0) return;
    switch (Int(reward, "ItemType")) {
    case kDiamond:
        Add(tables.Object("Wallet"), "FreeDiamond", amount), tables.Changed("Wallet");
        break;
    case kCoin:
        Add(tables.Object("Wallet"), "Coin", amount), tables.Changed("Wallet");
        break;
    case kPrizeItem:
        Add(tables.Object("Wallet"), "PrizeItem", amount), tables.Changed("Wallet");
        break;
    case kStamina:
        // The limit is not applied here, so a reward may lift stamina above StaminaMax.
        Add(tables.Object("UserAttribute"), "Stamina", amount), tables.Changed("UserAttribute");
        break;
    case kPlayerExp:
        Add(tables.Object("UserAttribute"), "TotalExp", amount);
        // Runs after the experience is added, since the level is worked out from the new total.
        SetLevel(state, tables.Object("UserAttribute"));
        tables.Changed("UserAttribute");
        break;
    default:
        break;
    }
}

// The running battle of an event boss stage (a row per stage) or of the survival
// run (one record): its team, its start and the bosses' carried damage. None for
// other quests.
Json* BossBattle(Tables& tables, const Quest& quest, const Json& keys) {
    // The pointer returned leads into the table itself, so writes through it are edits that still
    // need Changed. Adding rows to the same list can move them, so it should be used at once.
    if (&quest == &kEventBoss) {
        Json& battles = tables.List("EventBossStageBattles");
        for (Json& row : battles) {
            if (SameStage(row, quest, keys)) return &row;
        }
        // A first battle on this stage gets a row holding just the keys; Start adds the team and
        // Result the boss values.
        battles.push_back(keys);
        return &battles.back();
    }
    if (&quest == &kSurvival) {
        Json& battle = tables.Object("SurvivalStageBattle");
        // Another stage of the run starts with fresh bosses.
        if (!SameStage(battle, quest, keys)) {
            // Replacing the whole record also drops the team and start date of the earlier stage.
            battle = keys;
            SetBossValues(battle, {});
        }
        return &battle;
    }
    return nullptr;
}

// All five fields are always written, so no old value survives: a list of 120, 0, 45 sets
// BossValue1 to BossValue3 and zeroes the last two, and an empty list zeroes all.
void SetBossValues(Json& battle, const std::vector<std::int64_t>& values) {
    for (std::size_t boss = 0; boss < kBossValueSlots; ++boss) {
        battle["BossValue" + std::to_string(boss + 1)] = boss < values.size() ? values[boss] : 0;
    }
}

// -- the endpoints

// The stage named by the form's key fields; none (with the refusal) when the
// form does not name one.
std::optional<Json> StageKeys(const Context& context, const Quest& quest, Answer& refused) {
    Json keys = Json::object();
    for (const std::string& key : quest.keys) {
        // The upper bound keeps each key within an int, the type SameStage compares in.
        const auto value = IntField(context, key, 0, 1'000'000'000);
        if (!value) {
            refused = Malformed(context, key);
            return std::nullopt;
        }
        keys[key] = *value;
    }
    return keys;
}

Answer Start(Context& context, const Quest& quest) {
    ServerState& state = context.state;
    Answer refused;
    const auto keys = StageKeys(context, quest, refused);
    if (!keys) return refused;
    const auto members = ListField(context, "Members", 6);
    // ListField only caps the count, so a shorter list has to be refused here; an empty cell is
    // sent as 0.
    if (!members || members->size() != 6) return Malformed(context, "Members");
    // Besides checking the form, this guarantees that the friend id is present when the empty-team
    // test below reads it.
    if (&quest == &kSurvival && (!FriendIdField(context) || !IntField(context, "BattleSupporterSlot", 0, 1000) ||
                                 !IntField(context, "BattleSupporterDeckSlot", 0, 6))) {
        return Malformed(context, "supporter");
    }
    const auto stage = FindStage(state, quest, *keys);
    if (!stage) return Failure(state, kNoStage, "There is no such stage.");

    const std::int64_t userId = context.account->userId;
    Tables tables(state, userId);
    std::set<std::int64_t> owned;
    for (const Json& unit : tables.List("Units")) owned.insert(Int(unit, "UnitId"));
    // Units that Result locked after earlier survival battles; for other quests the set stays
    // empty.
    std::set<std::int64_t> locked;
    if (&quest == &kSurvival) {
        for (const Json& lock : tables.List("DaySurvivalStageUnitLocks")) locked.insert(Int(lock, "UnitId"));
    }
    std::set<std::int64_t> seen;
    for (const std::int64_t unitId : *members) {
        if (unitId == 0) continue;
        // insert reports false for an id already seen, so a unit placed in two cells is refused,
        // while repeated zeros were skipped above.
        if (!owned.count(unitId) || locked.count(unitId) || !seen.insert(unitId).second) {
            return Failure(state, kBadTeam, "The team holds a unit that cannot go into this battle.");
        }
    }
    // The supporter's cell travels as 0; a survival deck may be the supporter alone.
    if (seen.empty() && !(&quest == &kSurvival && context.Field("BattleSupporterFriendId")->size() > 0)) {
        return Failure(state, kBadTeam, "The team is empty.");
    }

    const int cost = Int(*stage, "StageCost");
    Json& attribute = tables.Object("UserAttribute");
    const int stamina = Int(attribute, "Stamina");
    // The last refusal: everything below changes the tables and leads to the save.
    if (stamina < cost) return Failure(state, kNoStamina, "There is not enough stamina.");
    if (cost > 0) {
        // Stamina starts recovering when it drops below the limit.
        if (stamina >= Int(attribute, "StaminaMax")) attribute["LastHealTime"] = state.NowText();
        // With a limit of 100 and a cost of 10, a start at 100 sets LastHealTime and leaves 90;
        // the next leaves 80 and keeps the earlier time.
        attribute["Stamina"] = stamina - cost;
        tables.Changed("UserAttribute");
    }
    if (Json* battle = BossBattle(tables, quest, *keys)) {
        for (std::size_t cell = 0; cell < members->size(); ++cell) {
            (*battle)["Slot" + std::to_string(cell + 1)] = (*members)[cell];
        }
        (*battle)["BattleStartDate"] = state.NowText();
        // The name has to match the table BossBattle picked for this quest, or the team would not
        // be saved.
        tables.Changed(&quest == &kEventBoss ? "EventBossStageBattles" : "SurvivalStageBattle");
    }
    const int drops = static_cast<int>(CertainDrops(state, *stage).size());
    // What Result reads back: the kind to match, the stage to look up and the cost that becomes
    // experience, so the result form need not be relied on for them.
    const Json battle = {{"Quest", quest.name}, {"Keys", *keys}, {"UseCost", cost}};
    // A battle left unended (a retirement posts nothing) is replaced by the new one.
    state.accounts.SaveBattle(userId, tables.ChangedRows(), battle.dump());
    return Success(context, {{"RewardDropCount", drops}, {"UseCost", cost}}, tables.Update());
}

Answer Result(Context& context, const Quest& quest) {
    ServerState& state = context.state;
    const auto clearRank = IntField(context, "ClearRank", 0, kMaxClearRank);
    if (!clearRank) return Malformed(context, "ClearRank");
    std::vector<std::int64_t> lockMembers;
    std::vector<std::int64_t> bossValues;
    // Only these two kinds carry boss damage from one battle to the next.
    if (&quest == &kEventBoss || &quest == &kSurvival) {
        const auto values = ListField(context, "BossValues", kBossValueSlots);
        if (!values) return Malformed(context, "BossValues");
        bossValues = *values;
    }
    // An event boss form repeats its stage, which is compared with the open battle further down.
    // The other kinds are checked for supporter fields, and their stage comes from the open battle
    // alone.
    if (&quest == &kEventBoss) {
        if (!IntField(context, "EventId", 0, 1'000'000'000) || !IntField(context, "StageId", 0, 1'000'000'000)) {
            return Malformed(context, "stage");
        }
    } else {
        if (!FriendIdField(context) || !IntField(context, "BattleSupporterSlot", 0, 1000)) {
            return Malformed(context, "supporter");
        }
        if (&quest == &kSurvival) {
            const auto locks = ListField(context, "LockMembers", 6);
            if (!locks) return Malformed(context, "LockMembers");
            if (!IntField(context, "IsLockBattleSupport", 0, 1)) return Malformed(context, "IsLockBattleSupport");
            lockMembers = *locks;
        }
    }

    const std::int64_t userId = context.account->userId;
    const auto openText = state.accounts.OpenBattle(userId);
    // With no open battle this is an empty object, whose Quest reads as "" and matches no kind, so
    // one test covers both a missing battle and one of another kind.
    const Json open = openText ? Json::parse(*openText) : Json::object();
    if (open.value("Quest", "") != quest.name) {
        return Failure(state, kIrregularEnd, "No battle of this kind was started.");
    }
    const Json& keys = open.at("Keys");
    // Both fields passed the same range check above, so they hold values here.
    if (&quest == &kEventBoss && (IntField(context, "EventId", 0, 1'000'000'000) != keys.at("EventId").get<int>() ||
                                  IntField(context, "StageId", 0, 1'000'000'000) != keys.at("StageId").get<int>())) {
        return Failure(state, kIrregularEnd, "The result names another stage than the battle started.");
    }
    const auto stage = FindStage(state, quest, keys);
    if (!stage) return Failure(state, kIrregularEnd, "The battle's stage is gone.");

    Tables tables(state, userId);
    // These defaults are the full answer to a lost battle, which skips the block below but still
    // saves and ends the battle.
    Json result = {{"DropRewardList", Json::array()},
                   {"FirstRewardList", Json::array()},
                   {"Coin", 0},
                   {"Exp", 0},
                   {"IsFirstClear", false}};
    if (*clearRank >= 1) {
        Json& clears = tables.List(quest.clearTable);
        auto row = std::find_if(clears.begin(), clears.end(), [&](const Json& r) { return SameStage(r, quest, keys); });
        // A clear is the first when the stage has no row, or has one whose rank never reached 1.
        const bool first = row == clears.end() || (quest.clearRank && Int(*row, "ClearRank") < 1);
        if (row == clears.end()) {
            Json added = keys;
            if (quest.clearRank) added["ClearRank"] = 0;
            clears.push_back(std::move(added));
            // push_back can move the rows and leave the old iterator invalid, so it is set again
            // to the new last row.
            row = clears.end() - 1;
        }
        // The best rank stays: a 2 after a 3 leaves 3, and a new row rises from 0 to the rank just
        // reached.
        if (quest.clearRank) (*row)["ClearRank"] = std::max<std::int64_t>(Int(*row, "ClearRank"), *clearRank);
        tables.Changed(quest.clearTable);

        result["DropRewardList"] = CertainDrops(state, *stage);
        if (first) result["FirstRewardList"] = FirstRewards(state, *stage);
        result["IsFirstClear"] = first;
        result["Coin"] = Int(*stage, "Coin");
        // The player's experience is the stamina the battle took.
        result["Exp"] = open.value("UseCost", 0);
        // The grants read the same lists the answer carries, so the account and the reported
        // rewards come from one source.
        for (const Json& reward : result["DropRewardList"]) Grant(state, tables, reward);
        for (const Json& reward : result["FirstRewardList"]) Grant(state, tables, reward);
        // Coins and experience are wrapped as rewards so that Grant handles the zero amount and
        // the level; ItemId is left out because Grant does not read it.
        Grant(state, tables, {{"ItemType", kCoin}, {"Amount", result["Coin"]}});
        Grant(state, tables, {{"ItemType", kPlayerExp}, {"Amount", result["Exp"]}});
    }
    // Runs for a lost battle too, since that is when the damage has to be kept.
    if (Json* battle = BossBattle(tables, quest, keys)) {
        // A cleared boss stage starts its next battle with fresh bosses; a lost
        // one carries the damage dealt.
        SetBossValues(*battle, *clearRank >= 1 ? std::vector<std::int64_t>{} : bossValues);
        tables.Changed(&quest == &kEventBoss ? "EventBossStageBattles" : "SurvivalStageBattle");
    }
    // Filled for survival only, and applied whatever the rank, so a lost battle locks its units as
    // well.
    if (!lockMembers.empty()) {
        Json& locks = tables.List("DaySurvivalStageUnitLocks");
        for (const std::int64_t unitId : lockMembers) {
            const bool listed = std::any_of(locks.begin(), locks.end(),
                                            [&](const Json& lock) { return Int(lock, "UnitId") == unitId; });
            // The list is searched again for each unit, including rows just added, so an id sent
            // twice is locked once; zeros are empty cells.
            if (unitId != 0 && !listed) locks.push_back({{"UnitId", unitId}});
        }
        tables.Changed("DaySurvivalStageUnitLocks");
    }
    // Rewards, clears and the end of the battle go to the store in one call, with no battle text
    // where Start passes one.
    state.accounts.SaveBattle(userId, tables.ChangedRows(), std::nullopt);
    return Success(context, std::move(result), tables.Update());
}

} // namespace

void AddBattleEndpoints(RouteTable& routes) {
    // The handlers capture a pointer to the constant, which lives as long as the program and keeps
    // the address the kind tests rely on.
    for (const Quest* quest : {&kStory, &kSpecial, &kEvent, &kEventBoss, &kSurvival}) {
        routes.Add(
            {"POST", quest->startPath, Access::Account, [quest](Context& context) { return Start(context, *quest); }});
        routes.Add({"POST", quest->resultPath, Access::Account,
                    [quest](Context& context) { return Result(context, *quest); }});
    }
}

} // namespace LocalServer
