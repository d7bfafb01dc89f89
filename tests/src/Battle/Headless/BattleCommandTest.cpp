// `quarn battle` run in-process on the shipped sample master data: bad input
// exits 2 naming what is wrong, a failed set-up exits 1, one hand-off and seed
// fight one battle event for event, the sample story stage is won with the auto
// modes, and --online posts it to the local server started on a free port.

#include "src/Battle/Headless/BattleCommand.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the command in-process with string streams for its output. Each test owns a temporary
// folder that holds the command's data directory, the hand-off files and the event logs, so tests
// share no files.
class BattleCommandTest : public ::testing::Test {
protected:
    BattleCommandTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their names, which would turn the folder name into
        // nested directories.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps test processes running at the same time apart, and the test name
        // keeps the tests of one process apart.
        folder =
            std::filesystem::temp_directory_path() / ("quarn-battle-test-" + std::to_string(::getpid()) + "-" + name);
        // A run that was killed leaves its folder behind, and process ids are reused, so the
        // folder is emptied before use.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Also runs after a failed ASSERT, which only leaves the test body.
    ~BattleCommandTest() override { std::filesystem::remove_all(folder); }

    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };
    // Puts the data and resource directories in front of the test's own arguments; the vector is a
    // copy, so the caller's stays as it was. Several runs within one test use the same data
    // directory.
    Outcome Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (folder / "data").string(), "--resources", QUARN_RESOURCES_DIR});
        std::ostringstream out;
        std::ostringstream err;
        const int code = Quarn::Headless::RunBattleCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a command is given the path.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Each of `parts` stands in `text`.
    static void ExpectLines(const std::string& text, std::initializer_list<const char*> parts) {
        // A plain substring search: the order of the parts is not checked, and a part pins the end
        // of its line only if it ends in a line break.
        for (const char* part : parts) EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }
    // A file that cannot be opened reads as an empty string, not as a failure.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TestSupport::LogCapture log;
    std::filesystem::path folder;
};

TEST_F(BattleCommandTest, BadOptionsAndFieldsExitTwoNamingThem) {
    // The wanted text is only a part of the error output, so a case can name just the option and
    // leave the rest of the message open.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Cut off inside the array, so parsing itself fails, while the files below are valid JSON with
    // a wrong, unknown or missing field.
    const std::string notJson = Write("not-json.json", "{\"deck\": [");
    const std::string badLevel = Write("bad-level.json", R"({"deck": [{"unitId": 1001, "level": "ten"}]})");
    const std::string unknown = Write("unknown.json", R"({"quest": {"chapter": 1}})");
    const std::string badKind = Write("bad-kind.json", R"({"quest": {"kind": "raid"}})");
    // The first unit exists and the second does not, so the message has to point at deck[1],
    // counted from zero.
    const std::string noUnit = Write("no-unit.json", R"({"deck": [{"unitId": 1001}, {"unitId": 4244}]})");
    const std::string badSupporter = Write("bad-supporter.json", R"({"supporter": {"level": 3}})");
    // The '--unit' value is a colon-separated list whose limit of 7 includes the unit id: 1001
    // followed by seven numbers makes eight parts and is refused. A supporter takes one of the six
    // places, so five units and a supporter fit, while the six units and a supporter below do not.
    const std::vector<Case> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--stage"}, "option '--stage' needs a value"},
        {{"--seed", "x"}, "option '--seed'"},
        {{"--mode", "4"}, "option '--mode' must be from 1 to 3"},
        {{"--quest", "raid"}, "option '--quest'"},
        {{"--unit", "1001:0"}, "option '--unit 1001:0': the level must be from 1 to 100"},
        {{"--unit", "1001:1:9"}, "option '--unit 1001:1:9': the rarity must be from 1 to 5"},
        {{"--unit", "1001:1:1:1:1:1:x"}, "option '--unit 1001:1:1:1:1:1:x': a skill level needs a whole number"},
        {{"--unit", "1001:1:1:1:1:1:1:1"}, "option '--unit 1001:1:1:1:1:1:1:1' takes at most 7"},
        {{"--time-limit", "0"}, "option '--time-limit'"},
        {{"--server", "https://127.0.0.1:1"}, "'--server' or '--ca' needs '--online'"},
        {{"--supporter-slot", "2"}, "needs '--supporter'"},
        {{"--unit", "1001", "--unit", "1002", "--unit", "1003", "--unit", "1004", "--unit", "1005", "--unit", "1006",
          "--supporter", "1007"},
         "at most six units"},
        {{"--hand-off", (folder / "missing.json").string()}, "--hand-off: cannot read"},
        {{"--hand-off", notJson}, "not JSON"},
        {{"--hand-off", badLevel}, "field 'deck[0].level' must be a whole number"},
        {{"--hand-off", unknown}, "field 'quest.chapter' is not a member"},
        {{"--hand-off", badKind}, "field 'quest.kind'"},
        {{"--hand-off", badSupporter}, "field 'supporter.unitId' is missing"},
        // Found out against the master data.
        {{"--unit", "4242"}, "option '--unit 4242': unit 4242 has no row"},
        {{"--unit", "1001", "--supporter", "4243"}, "option '--supporter 4243': unit 4243 has no row"},
        {{"--hand-off", noUnit}, "field 'deck[1].unitId': unit 4244 has no row"},
        {{"--stage", "99"}, "stage 99 (--stage)"},
        {{"--quest", "special", "--stage", "77"}, "special stage stage 77 (--stage)"},
    };
    for (const Case& c : cases) {
        // One loop runs all the cases, so the arguments are added to the failure text to tell
        // which one failed.
        std::string shown;
        for (const auto& arg : c.args) shown += arg + " ";
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, 2) << shown << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << shown << "\n" << outcome.err;
        // A refused command must stop before a battle, so no verdict line may appear.
        EXPECT_EQ(outcome.out.find("outcome:"), std::string::npos) << shown << "no battle is fought";
    }
}

TEST_F(BattleCommandTest, TheHandOffFileIsReadAndTheOptionsWinOverIt) {
    const std::string handOff = Write("hand-off.json", R"({"quest": {"kind": "story", "chapterId": 1, "stageId": 1},
        "deck": [{"unitId": 4242}], "supporter": {"unitId": 1007, "level": 30, "friendId": "F-77", "slot": 2},
        "seed": 3, "play": {"autoSortie": true, "autoStrategy": true, "fastMode": true}})");
    // The file's deck names a unit without a row; the options' deck replaces it.
    const Outcome outcome = Run({"--unit", "1001:20", "--unit", "1002:20", "--hand-off", handOff, "--seed", "9"});
    ASSERT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("seed 9"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("outcome: win\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("  BattleSupporterFriendId: F-77\n  BattleSupporterSlot: 2\n"), std::string::npos)
        << outcome.out;
}

TEST_F(BattleCommandTest, ABattleUndecidedAtItsTimeLimitExitsOne) {
    // The limit counts game time, not real time. The outcome line is still printed, with the
    // reason on the error stream.
    const Outcome outcome = Run({"--time-limit", "1"});
    EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("outcome: undecided\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("no verdict within 1 s of game time"), std::string::npos) << outcome.err;
}

TEST_F(BattleCommandTest, ADeckNamingAUnitTwiceFailsItsSetUpWithOne) {
    // Unit 1001 has a row and both options are well formed, so this gets past the checks that exit
    // with 2 and fails later, when the battle is set up.
    const Outcome outcome = Run({"--unit", "1001", "--unit", "1001"});
    EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("could not be set up: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("1001"), std::string::npos) << "the failure names the unit: " << outcome.err;
    EXPECT_EQ(outcome.out.find("outcome:"), std::string::npos);
}

TEST_F(BattleCommandTest, OneHandOffAndSeedFightOneBattleFrameByFrame) {
    const std::string first = (folder / "first.log").string();
    const std::string second = (folder / "second.log").string();
    const Outcome a = Run({"--auto", "--seed", "5", "--event-log", first});
    const Outcome b = Run({"--auto", "--seed", "5", "--event-log", second});
    ASSERT_EQ(a.code, 0) << a.out << a.err;
    ASSERT_EQ(b.code, 0) << b.out << b.err;
    // Hides the fixture's log capture of the same name for the rest of this test.
    const std::string log = Read(first);
    // Two missing or empty logs would compare equal, so the first one must show a battle start and
    // more than 50 lines before the comparison means anything.
    EXPECT_NE(log.find(" BattleStart"), std::string::npos) << log.substr(0, 2000);
    EXPECT_GT(std::count(log.begin(), log.end(), '\n'), 50);
    EXPECT_EQ(log, Read(second));
    // The runs differ only in the path of the event log, so the printed output may not mention
    // that path.
    EXPECT_EQ(a.out, b.out);

    // The seed reaches the battle's draws (critical hits among them).
    const std::string other = (folder / "other.log").string();
    ASSERT_EQ(Run({"--auto", "--seed", "6", "--event-log", other}).code, 0);
    EXPECT_NE(log, Read(other));
}

TEST_F(BattleCommandTest, TheSampleStoryStageIsWonWithTheAutoModesAndItsBodyPrinted) {
    const Outcome outcome = Run({"--auto", "--quest", "story", "--chapter", "1", "--stage", "1"});
    ASSERT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    // Without a supporter the body still has both supporter lines, with an empty friend id and
    // slot 0.
    ExpectLines(outcome.out,
                {"outcome: win\n", "result body: story\n", "  ClearRank: ", "  BattleSupporterFriendId: \n",
                 "  BattleSupporterSlot: 0\n", "defeated enemies: ", "result: not posted"});
    // Rules out a count of zero without fixing the number. A count such as 10 does not match, as
    // the text has the 0 right after the space.
    EXPECT_EQ(outcome.out.find("defeated enemies: 0\n"), std::string::npos) << outcome.out;
}

TEST_F(BattleCommandTest, OnlineTheBattleStartsOnTheLocalServerAndItsResultIsPostedThere) {
    const Outcome outcome = Run({"--auto", "--online"});
    ASSERT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    // The server line is matched only up to the port, which differs from run to run.
    ExpectLines(outcome.out, {"server: https://127.0.0.1:", "battle start: use cost 5, drop count 1\n",
                              "outcome: win\n", "end dialog: result", "answer first clear: yes\n",
                              "answer drop reward: item type 2, item 0, amount 100\n"});

    // A deck the server refuses (a unit its new account does not own) starts no battle.
    const Outcome refused = Run({"--auto", "--online", "--unit", "1012"});
    EXPECT_EQ(refused.code, 1) << refused.out << refused.err;
    EXPECT_NE(refused.err.find("the server did not start the battle"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("outcome:"), std::string::npos) << refused.out;
}

} // namespace
