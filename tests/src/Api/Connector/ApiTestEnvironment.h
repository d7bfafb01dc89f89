/*
 * Gives one test its own settings and preference file, and takes them away again when the object
 * goes. The constructor empties a folder named after the test, installs the settings, opens the
 * store and binds it to PlayerPrefs; the destructor unbinds first and deletes last. Settings and
 * binding are reached through static calls, so two of these objects must not overlap.
 */
#pragma once
// What the request pipeline's tests stand on: a real preference store in a fresh
// temporary folder, and the build's settings with the server addresses a test
// chooses.

#include "src/App/Settings/Settings.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/support/TestSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ApiTests {

using TestSupport::BuildSettingsWith;

class ApiEnvironment {
public:
    explicit ApiEnvironment(const std::map<std::string, std::string>& settings = {}) {
        // GoogleTest returns null here outside a running test, so the object has to be created
        // during one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            // Parameterised tests have a slash in their names, which would turn the folder name
            // into nested folders.
            if (c == '/') c = '_';
        }
        // The process id keeps test processes that run at the same time apart.
        m_Folder = std::filesystem::temp_directory_path() / ("quarn-api-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        App::Settings::Install(BuildSettingsWith(settings));
        m_Store = std::make_unique<Engine::PreferenceStore>((m_Folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_Store.get());
    }
    ~ApiEnvironment() {
        // Unbound before the store is destroyed, so PlayerPrefs never holds a dangling pointer;
        // the store goes before its folder is deleted.
        Engine::PlayerPrefs::Bind(nullptr);
        m_Store.reset();
        std::filesystem::remove_all(m_Folder);
        App::Settings::Uninstall();
    }
    ApiEnvironment(const ApiEnvironment&) = delete;
    ApiEnvironment& operator=(const ApiEnvironment&) = delete;

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<Engine::PreferenceStore> m_Store;
};

} // namespace ApiTests
