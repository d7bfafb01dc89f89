/*
 * Checks that PlayerPrefs is a static front for whichever PreferenceStore is bound to it. Calls go
 * to the bound store, destroying that store ends the binding, and without one the operations
 * throw. Binding is shared by the whole process, so tests have to leave nothing bound.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/base/Exceptions.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::PlayerPrefs;
using Engine::PreferenceStore;

TEST(PlayerPrefsTest, EveryOperationWithoutABoundStoreThrows) {
    // A store left bound by another test would make the calls below succeed, so the test stops
    // here in that case.
    ASSERT_EQ(PlayerPrefs::Bound(), nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"GetInt", [] { (void)PlayerPrefs::GetInt("k", 1); }},
        {"GetFloat", [] { (void)PlayerPrefs::GetFloat("k", 1.0f); }},
        {"GetString", [] { (void)PlayerPrefs::GetString("k", "d"); }},
        {"SetInt", [] { PlayerPrefs::SetInt("k", 1); }},
        {"SetFloat", [] { PlayerPrefs::SetFloat("k", 1.0f); }},
        {"SetString", [] { PlayerPrefs::SetString("k", "v"); }},
        {"HasKey", [] { (void)PlayerPrefs::HasKey("k"); }},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("k"); }},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }},
        {"Save", [] { (void)PlayerPrefs::Save(); }},
    };
    for (const auto& [name, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << name << " did not throw";
        } catch (const Engine::InvalidOperationException& error) {
            // The message has to name the call that the user forgot.
            EXPECT_NE(std::string(error.what()).find("PlayerPrefs::Bind"), std::string::npos) << name;
        }
    }
}

TEST(PlayerPrefsTest, ForwardsToTheBoundStoreUntilItIsDestroyed) {
    StorageTest::TempFolder folder;
    const std::string file = folder.File("preferences.db");
    {
        PreferenceStore store(file);
        PlayerPrefs::Bind(&store);
        PlayerPrefs::SetInt("PUSH_SWITCH", 0);
        PlayerPrefs::SetFloat("BGM_VOL", 0.3f);
        PlayerPrefs::SetString("USER_ID", "42");
        EXPECT_EQ(store.GetInt("PUSH_SWITCH", 1), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("BGM_VOL", 0.5f), 0.3f);
        // USER_ID holds the text "42", which is not converted: an int read gives the caller's
        // default.
        EXPECT_EQ(PlayerPrefs::GetInt("USER_ID", -1), -1);
        EXPECT_TRUE(PlayerPrefs::Save());
        // Deleted after the save, so the file still holds the key, and the reopened store below
        // finds "42" again.
        PlayerPrefs::DeleteKey("USER_ID");
        EXPECT_FALSE(PlayerPrefs::HasKey("USER_ID"));
    }
    // Nothing unbound the store by hand; its destruction did, so no dangling pointer remains.
    EXPECT_EQ(PlayerPrefs::Bound(), nullptr);
    EXPECT_THROW((void)PlayerPrefs::GetInt("PUSH_SWITCH"), Engine::InvalidOperationException);

    PreferenceStore reopened(file);
    PlayerPrefs::Bind(&reopened);
    EXPECT_EQ(PlayerPrefs::GetString("USER_ID"), "42");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("BGM_VOL"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Bind(nullptr);
}

} // namespace
