/*
 * Checks GameStrings in three roles: as a parser of "Key,text" lines, as a table for lookups and
 * formatting, and as the one table of the run loaded from Text/GameStrings.txt. The first tests
 * build tables straight from strings and need no runtime. The instance tests write the resource
 * into a temporary folder and use the static calls, which load on first use, so the file must be
 * written before the first lookup. A malformed resource is refused as a whole, while a missing one
 * makes the texts read empty.
 */
#include "src/App/Text/GameStrings.h"
#include "engine/base/Exceptions.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/src/App/Time/TemporaryResources.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Key = GameStrings::Key;

TEST(GameStringsTableTest, ReadsKeyAndTextAsTheResourceWritesThem) {
    struct Case {
        const char* resource;
        Key key;
        const char* text;
    };
    // Blanks and case are ignored in the key, but the text is kept with its blanks up to the next
    // comma. Lines end at "\n" alone, so a CRLF line keeps its "\r" in the text. In the row with
    // two backslashes the first one stays and the second forms the line break with the n.
    const Case cases[] = {
        {"ConnectionErrorTitle,通信エラー", Key::ConnectionErrorTitle, "通信エラー"},
        {"connectionerrortitle,a", Key::ConnectionErrorTitle, "a"},
        {" \tCONNECTIONERRORTITLE　,a", Key::ConnectionErrorTitle, "a"}, // blanks around the key, U+3000 too
        {"DayLabel,one\\ntwo", Key::DayLabel, "one\ntwo"},
        {"DayLabel,a\\\\nb", Key::DayLabel, "a\\\nb"}, // only backslash-n is unescaped
        {"DayLabel,kept,dropped,also dropped", Key::DayLabel, "kept"},
        {"DayLabel,", Key::DayLabel, ""},
        {"DayLabel, spaced text ", Key::DayLabel, " spaced text "},
        {"\n\nDayLabel,after empty lines\n\n", Key::DayLabel, "after empty lines"},
        {"DayLabel,crlf\r\nHourLabel,next\r\n", Key::DayLabel, "crlf\r"},
        {"UnitReleaseMessage,{0}を{1}個", Key::UnitReleaseMessage, "{0}を{1}個"},
    };
    for (const Case& c : cases) {
        const GameStrings table(c.resource);
        EXPECT_EQ(table.Find(c.key), c.text) << c.resource;
    }

    const GameStrings table("  dayLABEL,日\n");
    // The entry keeps the key as it was written, blanks and case included, although the lookup
    // above ignores both.
    EXPECT_EQ(table.Entry(Key::DayLabel)->Id, "  dayLABEL");
    EXPECT_EQ(table.Count(), 1u);
}

TEST(GameStringsTableTest, AMalformedResourceFailsWholeNamingTheLine) {
    struct Case {
        const char* resource;
        const char* line;
    };
    const Case cases[] = {
        {"DayLabel,日\nHourLabel", "line 2"},            // no comma
        {"DayLabel,日\n\nNoSuchKey,text", "line 3"},     // names no key
        {"DayLabel,日\r\n\r\nHourLabel,時間", "line 2"}, // a blank line of "\r" is not empty
        {"0,text", "line 1"},                            // numbers are no key names
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is checked as well; an exception of another type
        // leaves the test and fails it.
        try {
            GameStrings table(c.resource);
            ADD_FAILURE() << "loaded: " << c.resource;
        } catch (const Engine::FormatException& error) {
            EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
        }
    }
    try {
        GameStrings table("DayLabel,日\nHourLabel,時間\ndaylabel,again");
        ADD_FAILURE() << "loaded a key given twice";
    } catch (const Engine::DuplicateKeyException& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(GameStringsTableTest, LookupsAndFormats) {
    const GameStrings table("DayLabel,日\nHourLabel,\nEndDateTimeText,残り{0}{1}\nDefaultTeamName,{0:N0}");
    // A key without a line throws, unlike HourLabel, whose line is there with an empty text.
    EXPECT_THROW(table.Find(Key::MinuteLabel), Engine::KeyNotFoundException);
    EXPECT_THROW(table.FindFormat(Key::MinuteLabel, {}), Engine::KeyNotFoundException);

    const Engine::FormatArg args[] = {3, "日"};
    EXPECT_EQ(table.FindFormat(Key::EndDateTimeText, args), "残り3日");
    // N0 writes a whole number with thousands separators, so 1234567 becomes 1,234,567.
    const Engine::FormatArg amount[] = {1234567};
    EXPECT_EQ(table.FindFormat(Key::DefaultTeamName, amount), "1,234,567");
    // An empty text is returned without formatting; a text without placeholders
    // ignores the arguments.
    EXPECT_EQ(table.FindFormat(Key::HourLabel, {}), "");
    EXPECT_EQ(table.FindFormat(Key::DayLabel, args), "日");
    // Placeholders the arguments do not fill.
    EXPECT_THROW(table.FindFormat(Key::EndDateTimeText, amount), Engine::FormatException);
}

TEST(GameStringsTableTest, KeyNamesFollowTheValueOrder) {
    // The literal numbers pin the order of the keys. A key inserted before ConfirmCharaExchange
    // would move it from 131 to 132 and fail here; one added at the end changes the count alone.
    EXPECT_EQ(GameStrings::KeyCount, 233);
    EXPECT_EQ(GameStrings::KeyName(Key::ConnectionErrorTitle), "ConnectionErrorTitle");
    EXPECT_EQ(static_cast<int>(Key::ConfirmCharaExchange), 131);
    EXPECT_EQ(static_cast<int>(Key::BattleSkipConditionsTitle), 149);
    EXPECT_EQ(static_cast<int>(Key::SkillTextTargetSelf), 182);
    EXPECT_EQ(static_cast<int>(Key::SupporterCantUnSetMessage), 227);
    EXPECT_EQ(GameStrings::KeyName(Key::UnitReleaseMessage), "UnitReleaseMessage");
    // A name must match the key's own spelling, whatever its case; a different spelling gives no
    // key at all.
    EXPECT_EQ(GameStrings::ParseKey("notenouthskipticketmessage"), Key::NotEnouthSkipTicketMessage);
    EXPECT_FALSE(GameStrings::ParseKey("NotEnoughSkipTicketMessage").has_value());
}

// The table of the run, read through the engine's resources.
class GameStringsInstanceTest : public ::testing::Test {
protected:
    // Drops a table left by an earlier test. Nothing is read yet, so a test can still write its
    // resource.
    GameStringsInstanceTest() { GameStrings::Reload(); }
    ~GameStringsInstanceTest() override { GameStrings::Reload(); }

    AppTest::TemporaryResources resources{{}};
    TestSupport::LogCapture log;
    // Declared after resources, because it takes its root folder from it.
    AppTest::ManualRuntime runtime{resources.Root()};
};

TEST_F(GameStringsInstanceTest, LoadsTheResourceOnFirstUse) {
    resources.Write("Text/GameStrings.txt", "DayLabel,日\nEndDateTimeText,残り{0}{1}\n");
    EXPECT_EQ(GameStrings::GetString(Key::DayLabel), "日");
    // The looked-up text serves as the second argument: 2 fills {0} and 日 fills {1}.
    EXPECT_EQ(GameStrings::GetStringFormat(Key::EndDateTimeText, 2, GameStrings::GetString(Key::DayLabel)), "残り2日");
    EXPECT_THROW(GameStrings::GetString(Key::HourLabel), Engine::KeyNotFoundException);

    EXPECT_EQ(GameStrings::GetLocale(), GameStrings::LocalizeLocale::Japanese);
    GameStrings::SetLocale(GameStrings::LocalizeLocale::Japanese);
    EXPECT_EQ(&GameStrings::GetInstance(), &GameStrings::GetInstance());
}

TEST_F(GameStringsInstanceTest, AMalformedResourceIsLoggedOnceAndRefusedAtEveryUse) {
    resources.Write("Text/GameStrings.txt", "DayLabel,日\nHourLabel\n");
    // The line of DayLabel is correct by itself, but the bad second line makes the whole table
    // unusable.
    EXPECT_THROW(GameStrings::GetString(Key::DayLabel), Engine::InvalidOperationException);
    EXPECT_THROW(GameStrings::GetStringFormat(Key::DayLabel, 1), Engine::InvalidOperationException);
    try {
        GameStrings::GetInstance();
        ADD_FAILURE() << "the table loaded";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
    // Three uses were refused above with one error in the log, so the failed load is remembered
    // and not repeated.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Text/GameStrings line 2"));
}

TEST_F(GameStringsInstanceTest, AMissingResourceIsLoggedAndEveryTextReadsEmpty) {
    // No file was written, so the resource is missing. Unlike a malformed one this does not throw,
    // not even when arguments are passed for formatting.
    EXPECT_EQ(GameStrings::GetString(Key::DayLabel), "");
    EXPECT_EQ(GameStrings::GetStringFormat(Key::EndDateTimeText, 2, "日"), "");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"Text/GameStrings\" is missing"));
}

TEST_F(GameStringsInstanceTest, CheckStringsListsEveryKeyAndStopsAtTheFirstMissing) {
    resources.Write("Text/GameStrings.txt", "ConnectionErrorTitle,a\nConnectionUnstableErrorRetryMessage,b\n");
    EXPECT_THROW(GameStrings::CheckStrings(), Engine::KeyNotFoundException);
    // Both texts are logged before the throw, so the lines are written along the way and show how
    // far the check got.
    EXPECT_EQ(log.Count(Engine::LogType::Log), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "ConnectionErrorTitle : a"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "ConnectionUnstableErrorRetryMessage : b"));
}

} // namespace
