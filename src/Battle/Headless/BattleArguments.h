#pragma once
// What `quarn battle` is asked to fight: the quest (kind and ids), the deck (up
// to six units with their numbers, and a supporter), the numbers the server
// decides at a battle start (drop count, start cost), the seed of the random
// source, the play switches, the game-time limit and how the run is done
// (offline, or against a game server; the event log).
//
// It comes from the command line, from a JSON file (--hand-off FILE), or both:
// the file first, then the options given after it or before it, which win.
// Bad input throws ArgumentError with a message naming the option or the field.
//
// The file:
//   { "quest": { "kind": "story", "chapterId": 1, "stageId": 1, "stageMode": 1, "eventId": 0 },
//     "deck": [ { "unitId": 1001, "level": 10, "rarity": 1, "rank": 1, "skillLevels": [1, 1, 1] } ],
//     "supporter": { "unitId": 1005, "level": 20, "rarity": 2, "rank": 1, "friendId": "F1", "slot": 1 },
//     "dropCount": 1, "startCost": 5, "seed": 7,
//     "play": { "autoSortie": true, "autoStrategy": true, "fastMode": false },
//     "timeLimit": 600 }
// Every member may be left out (its default below); unknown members are errors.

#include "src/Api/Client/Common/QuestGroupType.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Headless {

class ArgumentError : public std::runtime_error {
public:
    explicit ArgumentError(const std::string& message) : std::runtime_error(message) {}
};

struct DeckUnitSpec {
    std::int32_t unitId = 0;
    std::int32_t level = 1;
    // 0: the unit's initial rarity.
    std::int32_t rarity = 0;
    std::int32_t rank = 1;
    std::int32_t skillLevels[3] = {1, 1, 1};
    // Where it was named, for messages: the option or the file's field.
    std::string source;
};

struct SupporterSpec {
    DeckUnitSpec unit;
    std::string friendId;
    std::int32_t slot = 1;
};

struct BattleArguments {
    using QuestType = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

    QuestType questType = QuestType::Story;
    // The chapter of a story stage.
    std::int32_t chapterId = 1;
    std::int32_t stageId = 1;
    // 1 normal, 2 hard, 3 very hard (story, event and survival stages).
    std::int32_t stageMode = 1;
    // The event of an event or event boss stage.
    std::int32_t eventId = 1;
    std::vector<DeckUnitSpec> deck;
    std::optional<SupporterSpec> supporter;
    // Offline only: online the battle start's answer decides them.
    std::int32_t dropCount = 0;
    std::int32_t startCost = 0;
    std::uint64_t seed = 1;
    bool autoSortie = false;
    bool autoStrategy = false;
    bool fastMode = false;
    // Seconds of game time after which a battle still undecided is given up.
    double timeLimit = 600.0;

    bool online = false;
    std::optional<std::string> server;
    std::optional<std::string> ca;
    std::optional<std::string> eventLog;
    std::string dataDir;
    std::string resourcesDir;
    bool help = false;
};

// The deck as the deck options give it when none is named: the sample units
// 1001 to 1006 at level 10.
std::vector<DeckUnitSpec> DefaultDeck();

// Reads the arguments after "battle". ArgumentError names what is wrong.
BattleArguments ParseBattleArguments(const std::vector<std::string>& args);

// Reads a hand-off file's text into `wanted` (the members it names). ArgumentError
// names the field ("deck[1].level") and the file.
void ReadHandOffJson(std::string_view text, const std::string& origin, BattleArguments& wanted);

// The quest kind of its name ("story", "event", "event-boss", "special",
// "survival") or number (1 to 5); none for anything else.
std::optional<BattleArguments::QuestType> ParseQuestType(std::string_view text);
std::string_view QuestTypeName(BattleArguments::QuestType type);

// The usage text of `quarn battle`.
extern const char* const BattleUsage;

} // namespace Quarn::Headless
