/*
 * Checks the process-wide data folder: reading it before it is set throws, setting it creates and
 * normalises it, and the preferences file is placed in a subfolder of it. The second test uses
 * that layout together with Files and PreferenceStore.
 */
#include "engine/storage/DataPaths.h"

#include "engine/base/Exceptions.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Engine::DataPaths;
using Engine::Files;

class DataPathsTest : public ::testing::Test {
protected:
    // The path outlives a test, and the first test needs it unset at its start.
    void TearDown() override { DataPaths::Reset(); }
    StorageTest::TempFolder m_folder;
};

TEST_F(DataPathsTest, FolderIsCreatedWhenSetAndReadBeforeThatThrows) {
    EXPECT_FALSE(DataPaths::HasPersistentDataPath());
    EXPECT_THROW((void)DataPaths::PersistentDataPath(), Engine::InvalidOperationException);
    EXPECT_THROW(DataPaths::SetPersistentDataPath(""), Engine::ArgumentException);

    DataPaths::SetPersistentDataPath(m_folder.Path() + "/device/./data/");
    EXPECT_EQ(DataPaths::PersistentDataPath(), m_folder.Path() + "/device/data");
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() + "/device/data"));
    EXPECT_EQ(DataPaths::PreferencesFile(), m_folder.Path() + "/device/data/Preferences/preferences.db");
}

TEST_F(DataPathsTest, ClearingEveryFileOfTheDataFolderLeavesThePreferences) {
    DataPaths::SetPersistentDataPath(m_folder.Path());
    Files::WriteAllText(DataPaths::PersistentDataPath() + "/CRCList", "bundle,1\n");
    {
        // The block closes the store before the files are deleted and the database is opened
        // again.
        Engine::PreferenceStore store(DataPaths::PreferencesFile());
        store.SetString("USER_ID", "kept");
        ASSERT_TRUE(store.Save());
    }
    // ListFiles leaves out subfolders, so Preferences/preferences.db is not in the list and
    // survives the loop.
    for (const std::string& file : Files::ListFiles(DataPaths::PersistentDataPath())) Files::Delete(file);

    EXPECT_FALSE(Files::Exists(DataPaths::PersistentDataPath() + "/CRCList"));
    EXPECT_EQ(Engine::PreferenceStore(DataPaths::PreferencesFile()).GetString("USER_ID"), "kept");
}

} // namespace
