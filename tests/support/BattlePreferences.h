#pragma once
// A real preference store in a fresh temporary folder, bound for the client's
// preference access while the fixture lives; Reopen closes it without saving and
// opens the same file again, as the next run of a killed process would.

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace TestSupport {

class BattlePreferences {
public:
    BattlePreferences() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_folder =
            std::filesystem::temp_directory_path() / ("quarn-battle-prefs-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Open();
    }
    ~BattlePreferences() {
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }
    BattlePreferences(const BattlePreferences&) = delete;
    BattlePreferences& operator=(const BattlePreferences&) = delete;

    void Reopen() {
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
        Open();
    }

private:
    void Open() {
        m_store = std::make_unique<Engine::PreferenceStore>((m_folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_store.get());
    }

    std::filesystem::path m_folder;
    std::unique_ptr<Engine::PreferenceStore> m_store;
};

} // namespace TestSupport
