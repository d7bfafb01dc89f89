/*
 * Turns a command line, and the JSON hand-off file it may name, into one checked BattleArguments.
 * ParseBattleArguments runs twice over the arguments: the first pass checks the option names and
 * loads the file through ReadHandOffJson, the second lays the options over it. Rules that span
 * several options, such as the deck size, are tested after both passes. Bad input met by the
 * parsers here ends in an ArgumentError whose text names the option or JSON field at fault.
 */
#include "src/Battle/Headless/BattleArguments.h"

#include "src/Data/Unit/UnitDefine.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>

namespace Quarn::Headless {

// The defaults and limits in this text are typed out by hand, so a change to DefaultDeck, to an
// accepted range or to the option sets in ParseBattleArguments has to be repeated here.
const char* const BattleUsage =
    "usage: quarn battle [--hand-off FILE] [--quest KIND] [--chapter N] [--stage N] [--mode N] [--event N]\n"
    "                    [--unit ID[:LEVEL[:RARITY[:RANK[:S1[:S2[:S3]]]]]]]... [--supporter "
    "ID[:LEVEL[:RARITY[:RANK]]]]\n"
    "                    [--supporter-friend TEXT] [--supporter-slot N] [--drop-count N] [--start-cost N]\n"
    "                    [--seed N] [--auto] [--auto-sortie] [--auto-strategy] [--fast] [--time-limit S]\n"
    "                    [--event-log FILE] [--online [--server URL] [--ca FILE]] [--data-dir DIR] [--resources DIR]\n"
    "  Fights one battle without a screen, on frames of 1/60 s stepped at full speed, from the\n"
    "  master data of the resources and the hand-off given, and prints how it went.\n"
    "  --hand-off FILE  the hand-off as JSON (quest, deck, supporter, dropCount, startCost, seed,\n"
    "                   play, timeLimit); the options below win over the file's members\n"
    "  --quest KIND     story (default), event, event-boss, special or survival (or 1 to 5)\n"
    "  --chapter N      the story chapter (default 1)       --stage N  the stage (default 1)\n"
    "  --mode N         1 normal (default), 2 hard, 3 very hard\n"
    "  --event N        the event of an event or event boss stage (default 1)\n"
    "  --unit UNIT      a deck unit, in cell order, at most six with the supporter; the skill\n"
    "                   levels S1 to S3 default to 1, the rarity to the unit's first, level and\n"
    "                   rank to 1 (default deck: units 1001 to 1006 at level 10)\n"
    "  --supporter UNIT a borrowed supporter in the next free cell; --supporter-friend and\n"
    "                   --supporter-slot name its lender (default: no friend id, slot 1)\n"
    "  --drop-count N, --start-cost N\n"
    "                   the battle start's item drops and stamina (offline; online the server's)\n"
    "  --seed N         the seed of the battle's random source (default 1)\n"
    "  --auto           both auto modes; --auto-sortie, --auto-strategy each one; --fast fast mode\n"
    "  --time-limit S   game seconds after which an undecided battle is given up (default 600)\n"
    "  --event-log FILE write one line per battle event with its frame\n"
    "  --online         start the battle on the game server and post its result there: the\n"
    "                   local development server in-process unless --server URL names one\n"
    "                   (--ca FILE: a certificate to trust); a new account is made for the run\n"
    "  --data-dir DIR   the data folder (the local server's data lives in its local-server/)\n"
    "  --resources DIR  the built-in resources (default: the source tree's resources/)\n"
    "Exit codes: 0 a battle fought to its verdict (won or lost), 1 a battle that could not be set\n"
    "up, started or finished (or posted), 2 bad input.\n";

namespace {

using QuestType = BattleArguments::QuestType;

// Both bounds are inclusive, and `what` opens the error text. from_chars skips no blanks and takes
// no plus sign, and it must stop exactly at the end of the text: "12x" stops at the x and is
// refused. A number too large for 64 bits sets the error code and gets the same "whole number"
// message.
std::int64_t ParseWhole(std::string_view text, std::int64_t min, std::int64_t max, const std::string& what) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw ArgumentError(what + " needs a whole number, not '" + std::string(text) + "'");
    }
    if (value < min || value > max) {
        throw ArgumentError(what + " must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                            std::to_string(value));
    }
    return value;
}

// The cast keeps the value only while min and max lie within 32 bits, so a caller without a
// tighter limit passes IntMax.
std::int32_t ParseInt(std::string_view text, std::int64_t min, std::int64_t max, const std::string& what) {
    return static_cast<std::int32_t>(ParseWhole(text, min, max, what));
}

constexpr std::int64_t IntMax = std::numeric_limits<std::int32_t>::max();

// "ID[:LEVEL[:RARITY[:RANK[:S1[:S2[:S3]]]]]]", at most `parts` parts.
DeckUnitSpec ParseUnit(std::string_view text, std::size_t parts, const std::string& what) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are kept. "1001::3" splits into "1001", "" and "3", and the empty level is then
    // refused by ParseInt instead of quietly taking the default. An empty text still gives one
    // piece, so pieces[0] below exists whatever the input.
    while (true) {
        const std::size_t colon = text.find(':', start);
        pieces.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (pieces.size() > parts) {
        throw ArgumentError(what + " takes at most " + std::to_string(parts) + " numbers separated by ':'");
    }
    DeckUnitSpec unit;
    unit.source = what;
    unit.unitId = ParseInt(pieces[0], 1, IntMax, what + ": the unit id");
    if (pieces.size() > 1)
        unit.level = ParseInt(pieces[1], 1, Quarn::Domain::Chara::UnitDefine::MAX_LEVEL, what + ": the level");
    if (pieces.size() > 2) unit.rarity = ParseInt(pieces[2], 1, 5, what + ": the rarity");
    if (pieces.size() > 3) unit.rank = ParseInt(pieces[3], 1, 99, what + ": the rank");
    // Skill levels begin at the fifth piece: "1001:10:3:2:5" means level 10, rarity 3, rank 2 and
    // a first skill level of 5, with the other two left as DeckUnitSpec sets them. A supporter is
    // parsed with a limit of four pieces, so this loop does nothing for it.
    for (std::size_t skill = 0; skill < 3 && pieces.size() > 4 + skill; ++skill) {
        unit.skillLevels[skill] = ParseInt(pieces[4 + skill], 1, 99, what + ": a skill level");
    }
    return unit;
}

// Binary mode hands the bytes to the JSON parser unchanged. An empty file opens without error and
// gives an empty text, which ReadHandOffJson then refuses as not being JSON.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArgumentError("--hand-off: cannot read '" + path + "'");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The JSON members of a hand-off file, read with their field names.
class JsonReader {
public:
    explicit JsonReader(std::string origin) : m_Origin(std::move(origin)) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw ArgumentError(m_Origin + ": field '" + field + "' " + why);
    }
    // Refuses unknown names, so that a misspelt member is an error rather than a setting silently
    // ignored. It does not ask for any member to be present; the callers test that with contains.
    // An empty `field` stands for the top level of the file.
    void Members(const nlohmann::json& object, const std::string& field, std::initializer_list<const char*> known) {
        if (!object.is_object()) Fail(field.empty() ? "(top)" : field, "must be an object");
        const std::set<std::string> names(known.begin(), known.end());
        for (const auto& [name, value] : object.items()) {
            if (!names.count(name)) Fail(Join(field, name), "is not a member of a hand-off");
        }
    }
    std::int64_t Whole(const nlohmann::json& value, const std::string& field, std::int64_t min, std::int64_t max) {
        // The parser's own number type decides: 10 passes, while 10.0 is a floating-point value
        // and is refused.
        if (!value.is_number_integer()) Fail(field, "must be a whole number");
        // JSON numbers above INT64_MAX are held as unsigned, and converting one straight to a
        // signed type would make it negative. Capping it keeps it large, so a smaller max refuses
        // it with the range message.
        const std::int64_t number = value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX
                                        ? INT64_MAX
                                        : value.get<std::int64_t>();
        if (number < min || number > max)
            Fail(field, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        return number;
    }
    bool Bool(const nlohmann::json& value, const std::string& field) {
        if (!value.is_boolean()) Fail(field, "must be true or false");
        return value.get<bool>();
    }
    std::string Text(const nlohmann::json& value, const std::string& field) {
        if (!value.is_string()) Fail(field, "must be a text");
        return value.get<std::string>();
    }
    // Builds the path shown in error messages: "deck[0]" and "level" give "deck[0].level", while a
    // top-level name gets no leading dot.
    static std::string Join(const std::string& field, const std::string& name) {
        return field.empty() ? name : field + "." + name;
    }

    // Reads a deck cell or the supporter, which differ in the members they allow: skillLevels is
    // refused for a supporter, friendId and slot for a deck unit. Those last two are only accepted
    // by name here; ReadHandOffJson reads their values.
    DeckUnitSpec Unit(const nlohmann::json& value, const std::string& field, bool supporter) {
        if (supporter) {
            Members(value, field, {"unitId", "level", "rarity", "rank", "friendId", "slot"});
        } else {
            Members(value, field, {"unitId", "level", "rarity", "rank", "skillLevels"});
        }
        DeckUnitSpec unit;
        unit.source = m_Origin + ": field '" + Join(field, "unitId") + "'";
        // The object is const, and nlohmann's operator[] on a const object requires the key to
        // exist. That is why this test, and the contains tests below, come before each read.
        if (!value.contains("unitId")) Fail(Join(field, "unitId"), "is missing");
        unit.unitId = static_cast<std::int32_t>(Whole(value["unitId"], Join(field, "unitId"), 1, IntMax));
        if (value.contains("level"))
            unit.level = static_cast<std::int32_t>(
                Whole(value["level"], Join(field, "level"), 1, Quarn::Domain::Chara::UnitDefine::MAX_LEVEL));
        if (value.contains("rarity"))
            unit.rarity = static_cast<std::int32_t>(Whole(value["rarity"], Join(field, "rarity"), 1, 5));
        if (value.contains("rank"))
            unit.rank = static_cast<std::int32_t>(Whole(value["rank"], Join(field, "rank"), 1, 99));
        if (value.contains("skillLevels")) {
            const auto& levels = value["skillLevels"];
            const std::string name = Join(field, "skillLevels");
            if (!levels.is_array() || levels.size() > 3) Fail(name, "must be a list of at most three levels");
            // A list shorter than three sets only the leading skills; [5] changes the first level
            // and leaves the others as DeckUnitSpec sets them.
            for (std::size_t skill = 0; skill < levels.size(); ++skill) {
                unit.skillLevels[skill] =
                    static_cast<std::int32_t>(Whole(levels[skill], name + "[" + std::to_string(skill) + "]", 1, 99));
            }
        }
        return unit;
    }

private:
    std::string m_Origin;
};

// Follows the XDG convention for user data, falling back to the home folder and then to the
// working directory. A variable that is set but empty counts as unset; otherwise an empty HOME
// would give a path starting at the file system's root.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quarn";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quarn";
    return "./quarn-data";
}

} // namespace

// Used by ParseBattleArguments when neither the file nor the options leave a unit in the deck.
// Rarity, rank and skill levels keep the values DeckUnitSpec starts with.
std::vector<DeckUnitSpec> DefaultDeck() {
    std::vector<DeckUnitSpec> deck;
    for (std::int32_t unitId = 1001; unitId <= 1006; ++unitId) {
        DeckUnitSpec unit;
        unit.unitId = unitId;
        unit.level = 10;
        unit.source = "the default deck";
        deck.push_back(unit);
    }
    return deck;
}

// Matches exact lower-case names or a single digit. No match gives nullopt rather than an
// exception, so that the command line and the JSON reader can each word their own error.
std::optional<QuestType> ParseQuestType(std::string_view text) {
    if (text == "story" || text == "1") return QuestType::Story;
    if (text == "event" || text == "2") return QuestType::Event;
    if (text == "event-boss" || text == "3") return QuestType::EventBoss;
    if (text == "special" || text == "4") return QuestType::Special;
    if (text == "survival" || text == "5") return QuestType::Survival;
    return std::nullopt;
}

// The five quest names can be fed back into ParseQuestType; "none", given for any other value,
// cannot.
std::string_view QuestTypeName(QuestType type) {
    switch (type) {
    case QuestType::Story:
        return "story";
    case QuestType::Event:
        return "event";
    case QuestType::EventBoss:
        return "event-boss";
    case QuestType::Special:
        return "special";
    case QuestType::Survival:
        return "survival";
    default:
        return "none";
    }
}

// Writes only the members the file contains, so whatever `wanted` held before stays for the rest.
// Members are stored as they are read, so an ArgumentError partway through leaves the earlier ones
// already changed. `origin` opens the error messages.
void ReadHandOffJson(std::string_view text, const std::string& origin, BattleArguments& wanted) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw ArgumentError(origin + ": not JSON: " + error.what());
    }
    JsonReader read(origin);
    read.Members(root, "", {"quest", "deck", "supporter", "dropCount", "startCost", "seed", "play", "timeLimit"});
    if (root.contains("quest")) {
        const auto& quest = root["quest"];
        read.Members(quest, "quest", {"kind", "chapterId", "stageId", "stageMode", "eventId"});
        if (quest.contains("kind")) {
            const auto& kind = quest["kind"];
            // A number is turned into text so that both spellings share ParseQuestType: 3 becomes
            // "3" and means the event boss, while 9 becomes "9" and fails below.
            const std::string name =
                kind.is_number_integer() ? std::to_string(kind.get<std::int64_t>()) : read.Text(kind, "quest.kind");
            const auto type = ParseQuestType(name);
            if (!type) read.Fail("quest.kind", "must be story, event, event-boss, special or survival");
            wanted.questType = *type;
        }
        if (quest.contains("chapterId"))
            wanted.chapterId = static_cast<std::int32_t>(read.Whole(quest["chapterId"], "quest.chapterId", 1, IntMax));
        if (quest.contains("stageId"))
            wanted.stageId = static_cast<std::int32_t>(read.Whole(quest["stageId"], "quest.stageId", 1, IntMax));
        if (quest.contains("stageMode"))
            wanted.stageMode = static_cast<std::int32_t>(read.Whole(quest["stageMode"], "quest.stageMode", 1, 3));
        if (quest.contains("eventId"))
            wanted.eventId = static_cast<std::int32_t>(read.Whole(quest["eventId"], "quest.eventId", 1, IntMax));
    }
    if (root.contains("deck")) {
        const auto& deck = root["deck"];
        // Six is the limit for the deck alone. The joint limit with the supporter can only be
        // tested once the options are known, at the end of ParseBattleArguments.
        if (!deck.is_array() || deck.empty() || deck.size() > 6) read.Fail("deck", "must be a list of 1 to 6 units");
        wanted.deck.clear();
        for (std::size_t cell = 0; cell < deck.size(); ++cell) {
            wanted.deck.push_back(read.Unit(deck[cell], "deck[" + std::to_string(cell) + "]", false));
        }
    }
    if (root.contains("supporter")) {
        const auto& value = root["supporter"];
        // An explicit null removes the supporter, whereas leaving the member out keeps what
        // `wanted` already had.
        if (value.is_null()) {
            wanted.supporter.reset();
        } else {
            SupporterSpec supporter;
            supporter.unit = read.Unit(value, "supporter", true);
            if (value.contains("friendId")) supporter.friendId = read.Text(value["friendId"], "supporter.friendId");
            if (value.contains("slot"))
                supporter.slot = static_cast<std::int32_t>(read.Whole(value["slot"], "supporter.slot", 0, IntMax));
            wanted.supporter = std::move(supporter);
        }
    }
    if (root.contains("dropCount"))
        wanted.dropCount = static_cast<std::int32_t>(read.Whole(root["dropCount"], "dropCount", 0, 1000));
    if (root.contains("startCost"))
        wanted.startCost = static_cast<std::int32_t>(read.Whole(root["startCost"], "startCost", 0, IntMax));
    if (root.contains("seed")) wanted.seed = static_cast<std::uint64_t>(read.Whole(root["seed"], "seed", 0, INT64_MAX));
    if (root.contains("play")) {
        const auto& play = root["play"];
        read.Members(play, "play", {"autoSortie", "autoStrategy", "fastMode"});
        if (play.contains("autoSortie")) wanted.autoSortie = read.Bool(play["autoSortie"], "play.autoSortie");
        if (play.contains("autoStrategy")) wanted.autoStrategy = read.Bool(play["autoStrategy"], "play.autoStrategy");
        if (play.contains("fastMode")) wanted.fastMode = read.Bool(play["fastMode"], "play.fastMode");
    }
    if (root.contains("timeLimit")) {
        const auto& limit = root["timeLimit"];
        if (!limit.is_number() || !(limit.get<double>() > 0.0) || limit.get<double>() > 86400.0)
            read.Fail("timeLimit", "must be a number of seconds above 0 and at most 86400");
        wanted.timeLimit = limit.get<double>();
    }
}

BattleArguments ParseBattleArguments(const std::vector<std::string>& args) {
    BattleArguments wanted;
    // Defaults that depend on the machine or the build go in first, so that the options can
    // replace them.
    wanted.dataDir = DefaultDataDir();
#ifdef QUARN_RESOURCES_DIR
    wanted.resourcesDir = QUARN_RESOURCES_DIR;
#endif
    static const std::set<std::string_view> flags = {
        "--auto", "--auto-sortie", "--auto-strategy", "--fast", "--online", "--help", "-h"};
    static const std::set<std::string_view> valued = {
        "--hand-off", "--quest",      "--chapter",          "--stage",          "--mode",       "--event",
        "--unit",     "--supporter",  "--supporter-friend", "--supporter-slot", "--drop-count", "--start-cost",
        "--seed",     "--time-limit", "--event-log",        "--server",         "--ca",         "--data-dir",
        "--resources"};

    // The file first, wherever it stands, so that the options win over it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // This pass also checks that each name is known and each valued option is followed by
        // something, which the second pass relies on. Several hand-off files are read in the order
        // given, a later one replacing the members it names.
        const std::string& arg = args[i];
        if (flags.count(arg)) continue;
        if (!valued.count(arg)) throw ArgumentError("unknown option '" + arg + "'");
        if (i + 1 >= args.size()) throw ArgumentError("option '" + arg + "' needs a value");
        if (arg == "--hand-off") ReadHandOffJson(ReadFile(args[i + 1]), "--hand-off " + args[i + 1], wanted);
        // Steps over the value, so that it is not itself taken for an option, even when it begins
        // with dashes.
        ++i;
    }

    // The first --unit discards the file's deck and later ones add to the new list: a file with
    // four units and two --unit options give a deck of two.
    bool deckGiven = false;
    // Friend and slot wait until the loop ends, because --supporter may come after them and puts a
    // fresh SupporterSpec in place, which would wipe out values stored earlier.
    std::optional<std::string> supporterFriend;
    std::optional<std::int32_t> supporterSlot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help only sets a flag; the remaining arguments are still parsed and can still raise
            // an error.
            wanted.help = true;
            continue;
        }
        if (arg == "--auto") {
            wanted.autoSortie = wanted.autoStrategy = true;
            continue;
        }
        // The chain of conditionals yields the chosen member itself, not a copy, so the one
        // assignment at its end sets the right flag. The last branch stands for --online.
        if (arg == "--auto-sortie" || arg == "--auto-strategy" || arg == "--fast" || arg == "--online") {
            (arg == "--auto-sortie"     ? wanted.autoSortie
             : arg == "--auto-strategy" ? wanted.autoStrategy
             : arg == "--fast"          ? wanted.fastMode
                                        : wanted.online) = true;
            continue;
        }
        // The flags have all been handled above, so this is a valued option, and the first pass
        // has made sure that the next element exists.
        const std::string& value = args[++i];
        const std::string what = "option '" + arg + "'";
        if (arg == "--hand-off") continue;
        if (arg == "--quest") {
            const auto type = ParseQuestType(value);
            if (!type)
                throw ArgumentError(what + " must be story, event, event-boss, special or survival, not '" + value +
                                    "'");
            wanted.questType = *type;
        } else if (arg == "--chapter") {
            wanted.chapterId = ParseInt(value, 1, IntMax, what);
        } else if (arg == "--stage") {
            wanted.stageId = ParseInt(value, 1, IntMax, what);
        } else if (arg == "--mode") {
            wanted.stageMode = ParseInt(value, 1, 3, what);
        } else if (arg == "--event") {
            wanted.eventId = ParseInt(value, 1, IntMax, what);
        } else if (arg == "--unit") {
            if (!deckGiven) wanted.deck.clear();
            deckGiven = true;
            wanted.deck.push_back(ParseUnit(value, 7, "option '" + arg + " " + value + "'"));
        } else if (arg == "--supporter") {
            // Replaces a supporter from the file as a whole, including its friend id and slot.
            SupporterSpec supporter;
            supporter.unit = ParseUnit(value, 4, "option '" + arg + " " + value + "'");
            wanted.supporter = std::move(supporter);
        } else if (arg == "--supporter-friend") {
            supporterFriend = value;
        } else if (arg == "--supporter-slot") {
            supporterSlot = ParseInt(value, 0, IntMax, what);
        } else if (arg == "--drop-count") {
            wanted.dropCount = ParseInt(value, 0, 1000, what);
        } else if (arg == "--start-cost") {
            wanted.startCost = ParseInt(value, 0, IntMax, what);
        } else if (arg == "--seed") {
            wanted.seed = static_cast<std::uint64_t>(ParseWhole(value, 0, INT64_MAX, what));
        } else if (arg == "--time-limit") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // Trailing characters, as in "60s", leave `end` short of the text's end. strtod also
            // accepts "nan" and "inf": the negated comparison catches the first, since every
            // comparison with NaN is false, and the upper limit catches the second.
            if (value.empty() || end != value.c_str() + value.size() || !(seconds > 0.0) || seconds > 86400.0)
                throw ArgumentError(what + " needs a number of seconds above 0 and at most 86400, not '" + value + "'");
            wanted.timeLimit = seconds;
        } else if (value.empty()) {
            // Reached by the text options listed below. The numeric ones refuse an empty value in
            // their own parsing, and --supporter-friend is matched earlier, so it may be empty.
            throw ArgumentError(what + " needs a value");
        } else if (arg == "--event-log") {
            wanted.eventLog = value;
        } else if (arg == "--server") {
            wanted.server = value;
        } else if (arg == "--ca") {
            wanted.ca = value;
        } else if (arg == "--data-dir") {
            wanted.dataDir = value;
        } else if (arg == "--resources") {
            wanted.resourcesDir = value;
        }
    }
    // Tested after the loop because the options may come in any order, and a supporter from the
    // file satisfies it too.
    if ((supporterFriend || supporterSlot) && !wanted.supporter)
        throw ArgumentError("option '--supporter-friend' or '--supporter-slot' needs '--supporter'");
    if (supporterFriend) wanted.supporter->friendId = *supporterFriend;
    if (supporterSlot) wanted.supporter->slot = *supporterSlot;
    if ((wanted.server || wanted.ca) && !wanted.online)
        throw ArgumentError("option '--server' or '--ca' needs '--online'");
    // The default deck is filled in before the count below, so it is measured like any other: its
    // six units plus a supporter make seven and are refused.
    if (wanted.deck.empty()) wanted.deck = DefaultDeck();
    if (wanted.deck.size() + (wanted.supporter ? 1 : 0) > 6)
        throw ArgumentError("the deck holds at most six units with the supporter, not " +
                            std::to_string(wanted.deck.size() + (wanted.supporter ? 1 : 0)));
    return wanted;
}

} // namespace Quarn::Headless
