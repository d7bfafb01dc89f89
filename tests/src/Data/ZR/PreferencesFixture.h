#pragma once
// A real preference store in a fresh temporary folder, bound for the client's
// preference access, and the build's own settings file installed.

#include "src/App/Settings/Settings.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace IdentityTests {

inline App::Settings BuildSettings() {
    return App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR));
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_Folder =
            std::filesystem::temp_directory_path() / ("quarn-identity-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        App::Settings::Install(BuildSettings());
        OpenStore();
    }

    void TearDown() override {
        m_Store.reset();
        std::filesystem::remove_all(m_Folder);
        App::Settings::Uninstall();
    }

    // Closes the store without saving and opens it again: what a killed process
    // would find at its next start.
    void Restart() {
        m_Store.reset();
        OpenStore();
    }

    Engine::PreferenceStore& Store() { return *m_Store; }
    std::string PathOf(const std::string& name) const { return (m_Folder / name).string(); }

private:
    void OpenStore() {
        m_Store = std::make_unique<Engine::PreferenceStore>((m_Folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_Store.get());
    }

    std::filesystem::path m_Folder;
    std::unique_ptr<Engine::PreferenceStore> m_Store;
};

} // namespace IdentityTests
