/*
 * Tests the SQLite-backed PreferenceStore for what its callers rely on: changes show at once,
 * reach the file at Save, and are lost if the store ends before that. Most tests write through one
 * store, let it go out of scope and read through a second one on the same path, as two stores
 * cannot hold the file together. Crashes and full disks are played out in child processes, whose
 * exit code or signal tells the parent how far they got. A captured log shows whether a file was
 * reported as damaged, since that is logged while an unopenable file throws.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/storage/IOException.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <sys/resource.h>

namespace {

using Engine::IOException;
using Engine::LogType;
using Engine::PreferenceStore;
using StorageTest::ReadRaw;
using StorageTest::RunInChild;
using StorageTest::WriteRaw;
using TestSupport::LogCapture;

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    StorageTest::TempFolder m_folder;
    // The "prefs" folder does not exist at first. The store creates it, but tests that write the
    // file themselves must create it beforehand.
    std::string m_file = m_folder.File("prefs/preferences.db");
    LogCapture m_log;
};

// Runs SQL on a database file with SQLite directly, the way another program would.
void RunSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so SQLite must free it; a null pointer is accepted when there
    // was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveReopeningAndUnsavedOnesAreDropped) {
    {
        PreferenceStore store(m_file);
        // Without a default argument a missing key reads as 0 or as an empty string.
        EXPECT_EQ(store.GetInt("BGM_VOL_MISSING"), 0);
        EXPECT_EQ(store.GetInt("PUSH_SWITCH", 1), 1);
        EXPECT_EQ(store.GetFloat("BGM_VOL", 0.5f), 0.5f);
        EXPECT_EQ(store.GetString("USER_ID"), "");
        EXPECT_EQ(store.GetString("USER_ID", "none"), "none");

        store.SetInt("AGREEMENT", 3);
        store.SetFloat("SE_VOL", 0.75f);
        store.SetString("USER_ID", "u-1234");
        EXPECT_EQ(store.GetInt("AGREEMENT"), 3); // visible before any save
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());

        // Changed after the save: the store goes out of scope with both writes pending, must warn
        // about that, and must not save them by itself.
        store.SetInt("AGREEMENT", 4);
        store.SetString("LoginTimeKey", "never saved");
    }
    EXPECT_TRUE(m_log.Contains(LogType::Warning, "unsaved changes"));

    PreferenceStore reopened(m_file);
    EXPECT_EQ(reopened.GetInt("AGREEMENT"), 3);
    EXPECT_EQ(reopened.GetFloat("SE_VOL"), 0.75f);
    EXPECT_EQ(reopened.GetString("USER_ID"), "u-1234");
    EXPECT_FALSE(reopened.HasKey("LoginTimeKey"));
    EXPECT_FALSE(reopened.HasUnsavedChanges());
    EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(PreferenceStoreTest, KilledProcessKeepsWhatWasSavedAndLosesTheRest) {
    // The child kills itself so that no destructor runs and nothing can be tidied up at exit. The
    // return values 1 to 3 mark the step that went wrong, as a correct run ends by signal.
    const int status = RunInChild([&] {
        PreferenceStore store(m_file);
        store.SetInt("FIRST_DOWNLOAD", 1);
        store.SetString("USER_ID", "first");
        if (!store.Save()) return 1;
        store.SetString("USER_ID", "second");
        store.SetFloat("VOICE_VOL", 0.25f);
        if (!store.Save()) return 2;

        // From here on nothing is saved. Every kind of change is included, and DeleteAll matters
        // most: had any of it reached the file, the saved keys would be gone.
        store.SetInt("FIRST_DOWNLOAD", 0);
        store.DeleteKey("USER_ID");
        store.SetString("TAKEOVER_USER_ID", "lost");
        store.DeleteAll();
        store.SetInt("after.delete.all", 1);
        ::kill(::getpid(), SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // The child died holding the store, so the saves are still only in its log.
    EXPECT_TRUE(fs::exists(m_file + "-wal"));

    // Opening has to recover the two commits from the log that the dead process left. The second
    // save wins, so USER_ID is "second".
    PreferenceStore store(m_file);
    EXPECT_EQ(store.GetInt("FIRST_DOWNLOAD", -1), 1);
    EXPECT_EQ(store.GetString("USER_ID"), "second");
    EXPECT_EQ(store.GetFloat("VOICE_VOL"), 0.25f);
    EXPECT_FALSE(store.HasKey("TAKEOVER_USER_ID"));
    EXPECT_FALSE(store.HasKey("after.delete.all"));
    EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(PreferenceStoreTest, FailedSaveLeavesTheFileWholeAndKeepsTheChangesForTheNextSave) {
    const int status = RunInChild([&] {
        PreferenceStore store(m_file);
        store.SetString("small", "kept");
        if (!store.Save()) return 1;

        // A file-size limit stands in for a full disk: the log cannot grow.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The old limit is kept for the retry. Just the soft limit is lowered, which a process may
        // raise again up to its hard limit without privileges.
        const rlimit original = limit;
        limit.rlim_cur = 64 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;

        // 1 MiB cannot fit under the limit of 64 KiB, so the commit must fail.
        const std::string big(1 << 20, 'x');
        store.SetString("big", big);
        if (store.Save()) return 3;
        // After the failed save the value must still be readable and still count as unsaved.
        if (!store.HasUnsavedChanges() || store.GetString("big") != big) return 4;

        if (::setrlimit(RLIMIT_FSIZE, &original) != 0) return 5;
        // No value is set again before this: the store itself must have kept the change for the
        // retry.
        if (!store.Save()) return 6;
        store.SetString("unsaved", "lost");
        ::kill(::getpid(), SIGKILL);
        return 7;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);

    PreferenceStore store(m_file);
    EXPECT_EQ(store.GetString("small"), "kept");
    // The size shows that the second save stored the big text in full, although the first attempt
    // broke off.
    EXPECT_EQ(store.GetString("big").size(), std::size_t{1} << 20);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(m_log.Count(LogType::Error), 0u); // nothing was moved aside
}

TEST_F(PreferenceStoreTest, KeyReadWithAnotherTypeGivesTheReadersDefault) {
    // Run twice, on the live store and on a reopened one, so that the type rules are the same for
    // values in memory and values from the file.
    const auto expectDefaults = [](const PreferenceStore& store) {
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("int", "d"), "d");
        EXPECT_EQ(store.GetInt("float", -1), -1);
        EXPECT_EQ(store.GetString("float", "d"), "d");
        // Text that looks like a number is not parsed: "42" read as an int gives -1.
        EXPECT_EQ(store.GetInt("number.text", -1), -1);
        EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
        // The last write decides the type, and the int 7 stored before it is gone.
        EXPECT_EQ(store.GetInt("retyped", -1), -1);
        EXPECT_EQ(store.GetString("retyped"), "now text");
        EXPECT_TRUE(store.HasKey("float")); // a key of any type exists
    };
    {
        PreferenceStore store(m_file);
        store.SetInt("int", 42);
        store.SetFloat("float", 1.5f);
        store.SetString("text", "1.5");
        store.SetString("number.text", "42");
        store.SetInt("retyped", 7);
        store.SetString("retyped", "now text");
        SCOPED_TRACE("before saving");
        expectDefaults(store);
        ASSERT_TRUE(store.Save());
    }
    SCOPED_TRACE("after reopening");
    expectDefaults(PreferenceStore(m_file));
}

TEST_F(PreferenceStoreTest, NumbersComeBackBitForBit) {
    // Values that a detour through text or a comparison with == could spoil: negative zero,
    // infinities, a NaN with its own bits, and the ends of the range.
    const std::vector<float> floats = {0.5f,
                                       -0.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(std::uint32_t{0x7fc01234}), // NaN with a payload
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest()};
    const std::vector<int> ints = {INT_MIN, INT_MAX, 0, -1};
    {
        PreferenceStore store(m_file);
        for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(m_file);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compared as bits because -0.0f == 0.0f is true and NaN is unequal even to itself. The
        // default 7 is not among the values, so a lost key cannot pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("i" + std::to_string(i), 7), ints[i]);
}

TEST_F(PreferenceStoreTest, RewritingSavedValuesUnchangedLeavesNothingToSave) {
    PreferenceStore store(m_file);
    store.SetInt("PUSH_SWITCH", 1);
    store.SetFloat("BGM_VOL", 0.0f);
    store.SetString("USER_ID", "1001");
    ASSERT_TRUE(store.Save());
    // The log file's size stands for the number of commits: it must stay put when nothing is
    // written and grow when something is.
    const auto logSize = [&] { return fs::file_size(m_file + "-wal"); };
    const std::uintmax_t saved = logSize();

    // The same type and value again: nothing to commit, and the commit log does
    // not grow.
    store.SetInt("PUSH_SWITCH", 1);
    store.SetFloat("BGM_VOL", 0.0f);
    store.SetString("USER_ID", "1001");
    EXPECT_FALSE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(logSize(), saved);

    // Anything else is a change: another float bit pattern, another type,
    // another text; and a key still unsaved stays so when written again.
    const struct {
        const char* what;
        void (*write)(PreferenceStore&);
    } changes[] = {
        {"-0 for 0", [](PreferenceStore& s) { s.SetFloat("BGM_VOL", -0.0f); }},
        {"a float for an int", [](PreferenceStore& s) { s.SetFloat("PUSH_SWITCH", 1.0f); }},
        {"a text for an int", [](PreferenceStore& s) { s.SetString("PUSH_SWITCH", "1"); }},
        {"another text", [](PreferenceStore& s) { s.SetString("USER_ID", "1002"); }},
        {"written twice",
         [](PreferenceStore& s) {
             // The second write equals the pending value, not a saved one. It must not clear the
             // mark, or the key would be left out of the save.
             s.SetInt("NEW", 5);
             s.SetInt("NEW", 5);
         }},
    };
    for (const auto& change : changes) {
        change.write(store);
        EXPECT_TRUE(store.HasUnsavedChanges()) << change.what;
        ASSERT_TRUE(store.Save()) << change.what;
    }
    EXPECT_GT(logSize(), saved);
}

TEST_F(PreferenceStoreTest, KeysAndTextsAreStoredLiterally) {
    using namespace std::string_literals;
    // Keys and texts that would go wrong if pasted into SQL, taken as a pattern or placeholder, or
    // cut at a zero byte. The s suffix keeps the zero bytes, which a plain literal would end at.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"O'Brien", "it's"},
        {"\"quoted\"", "\"\""},
        {"'); DROP TABLE preferences; --", "x'); DELETE FROM preferences; --"},
        {"%", "_"},
        {"a%", "LIKE"},
        {"?1", "?2"},
        {"日本語のキー", "値"},
        {"ключ", "значение"},
        {"🎮 pad", "🎲"},
        {"", "under the empty key"},
        {"nul\0inside"s, "v\0v"s},
        {"trailing space ", " "},
        {std::string(5000, 'k'), std::string(100000, 'v')},
    };
    {
        PreferenceStore store(m_file);
        for (const auto& [key, value] : entries) store.SetString(key, value);
        // A neighbour for "a%": matched as a pattern, that key would also find "a".
        store.SetString("a", "sits beside a%");
        ASSERT_TRUE(store.Save());
        // Must remove one key. Taken as a LIKE pattern, "%" would match all of them.
        store.DeleteKey("%");
        // No such key exists. If keys were cut at the zero byte, this would delete "nul\0inside".
        store.DeleteKey("nul");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(m_file);
    for (const auto& [key, value] : entries) {
        if (key == "%") continue;
        EXPECT_EQ(store.GetString(key, "<missing>"), value) << "key " << key.substr(0, 40);
    }
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_EQ(store.GetString("a"), "sits beside a%");
    EXPECT_FALSE(store.HasKey("nul"));
    // The beginning of "O'Brien", which must not count as a key.
    EXPECT_FALSE(store.HasKey("O'"));
}

TEST_F(PreferenceStoreTest, DeletionsAreVisibleAtOnceAndDurableAtSave) {
    {
        PreferenceStore store(m_file);
        store.SetInt("a", 1);
        store.SetString("b", "x");
        store.SetFloat("c", 2.0f);
        ASSERT_TRUE(store.Save());

        store.DeleteKey("a");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("b", "gone"), "gone");
        // A key set after DeleteAll must show, so the pending deletion hides older keys but not
        // later writes.
        store.SetInt("d", 4);
        EXPECT_TRUE(store.HasKey("d"));
    }
    {
        PreferenceStore store(m_file); // nothing of that was saved
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_EQ(store.GetString("b"), "x");
        EXPECT_FALSE(store.HasKey("d"));

        store.DeleteKey("c");
        store.DeleteAll();
        store.SetInt("d", 4);
        // The order within one save matters: if the deletion were applied after the writes, "b"
        // and "d" would be lost.
        store.SetInt("b", 5); // written again after DeleteAll, with another type
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store(m_file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    // The old text "x" must not shine through behind the new int.
    EXPECT_EQ(store.GetString("b", "not text"), "not text");
    EXPECT_EQ(store.GetInt("b"), 5);
    EXPECT_EQ(store.GetInt("d"), 4);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());

    const auto makeStore = [&](int keys) {
        // Local to the lambda, so the store is closed before a case cuts or alters its file.
        PreferenceStore store(m_file);
        for (int i = 0; i < keys; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(store.Save());
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"random bytes", [&] { WriteRaw(m_file, noise); }},
        {"text file", [&] { WriteRaw(m_file, "USER_ID=1234\n"); }},
        {"database cut after its first pages",
         [&] {
             // 300 texts of 200 bytes are 60,000 bytes, far more than the 12,288 that remain after
             // the cut, so content is certain to be missing.
             makeStore(300);
             fs::resize_file(m_file, 3 * 4096);
         }},
        {"database header cut short",
         [&] {
             makeStore(1);
             // An SQLite file starts with a header of 100 bytes, so at 60 bytes not even that is
             // whole.
             fs::resize_file(m_file, 60);
         }},
        {"database of another program",
         [&] {
             // A sound SQLite database, but not a preference store. It is set aside like a damaged
             // one, so its tables are not mixed with preferences.
             RunSql(m_file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"preference store of an unknown version",
         [&] {
             makeStore(1);
             RunSql(m_file, "PRAGMA user_version = 9;");
         }},
        {"preference store with an extra table",
         [&] {
             makeStore(1);
             RunSql(m_file, "CREATE TABLE extra (x);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so that the name ending in .corrupt-1 is free
        // every time.
        fs::remove_all(m_folder.Path());
        fs::create_directories(fs::path(m_file).parent_path());
        c.damage();
        // Read before a store opens the file, to compare with the copy moved aside.
        const std::string damaged = ReadRaw(m_file);
        // Drops what making the damaged file may have logged, so that the count below belongs to
        // the opening.
        m_log.Clear();

        {
            PreferenceStore store(m_file);
            // Some cases had saved key0 before the damage. The new store must start empty and not
            // salvage it.
            EXPECT_FALSE(store.HasKey("key0"));
            store.SetString("USER_ID", "fresh");
            ASSERT_TRUE(store.Save());
        }
        EXPECT_EQ(m_log.Count(LogType::Error), 1u);
        EXPECT_TRUE(m_log.Contains(LogType::Error, "moved aside to \"" + m_file + ".corrupt-1\""));
        // The bytes are compared inside EXPECT_TRUE, so a failure prints the short message and not
        // the binary content.
        EXPECT_TRUE(ReadRaw(m_file + ".corrupt-1") == damaged) << "the damaged file was changed";

        PreferenceStore reopened(m_file);
        EXPECT_EQ(reopened.GetString("USER_ID"), "fresh");
        // Still the one error from before: the fresh file opens without being reported as well.
        EXPECT_EQ(m_log.Count(LogType::Error), 1u);
    }
}

TEST_F(PreferenceStoreTest, EachDamagedFileKeepsItsOwnPlaceBesideTheStore) {
    fs::create_directories(fs::path(m_file).parent_path());
    WriteRaw(m_file, "first damaged file");
    // A log belongs to one database. Left behind, it would lie beside the fresh store under the
    // name of that store's own log.
    WriteRaw(m_file + "-wal", "its log");
    { PreferenceStore store(m_file); }
    WriteRaw(m_file, "second damaged file");
    { PreferenceStore store(m_file); }

    EXPECT_EQ(ReadRaw(m_file + ".corrupt-1"), "first damaged file");
    EXPECT_EQ(ReadRaw(m_file + ".corrupt-1-wal"), "its log"); // moved with its database
    // The number goes up to the first free one, so the earlier file is not overwritten.
    EXPECT_EQ(ReadRaw(m_file + ".corrupt-2"), "second damaged file");
    EXPECT_EQ(m_log.Count(LogType::Error), 2u);
}

TEST_F(PreferenceStoreTest, EmptyFileIsANewStore) {
    fs::create_directories(fs::path(m_file).parent_path());
    // A file of zero bytes is an empty database to SQLite, so it must not be treated as damage.
    WriteRaw(m_file, "");
    {
        PreferenceStore store(m_file);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(PreferenceStore(m_file).GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(m_file + ".corrupt-1"));
    EXPECT_EQ(m_log.Count(LogType::Error), 0u);
}

TEST_F(PreferenceStoreTest, StoreThatCannotBeOpenedThrowsAndIsLeftAlone) {
    // Stays open through the whole test and so holds the file against the second store.
    PreferenceStore owner(m_file);
    owner.SetInt("a", 1);
    ASSERT_TRUE(owner.Save());

    try {
        PreferenceStore second(m_file);
        FAIL() << "a second store opened the same file";
    } catch (const IOException& error) {
        EXPECT_NE(std::string(error.what()).find("in use by another process"), std::string::npos) << error.what();
    }
    // A file in use is not a damaged one. Moving it aside would take the database away from its
    // owner.
    EXPECT_FALSE(fs::exists(m_file + ".corrupt-1"));
    EXPECT_EQ(owner.GetInt("a"), 1);
    // The refused attempt must not have disturbed the owner, which can still change and save.
    owner.SetInt("a", 2);
    EXPECT_TRUE(owner.Save());

    const std::string folderInTheWay = m_folder.File("folder.db");
    fs::create_directories(folderInTheWay);
    // The braces matter: with parentheses the statement would declare a new variable named
    // folderInTheWay and open nothing.
    EXPECT_THROW(PreferenceStore{folderInTheWay}, IOException);
    EXPECT_TRUE(fs::is_directory(folderInTheWay));
}

} // namespace
