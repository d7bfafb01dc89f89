/*
 * The folder's name holds the process id and the test's full name, which keeps parallel runs and
 * different tests apart; it is deleted before a test as well as after it, in case an earlier run
 * stopped halfway.
 */
#pragma once
// A fresh persistent data folder per test and the build's own settings installed.

#include "src/App/Settings/Settings.h"

#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace MasterBaseTests {

class LocalFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, such as Cases/LocalFileSystemDamaged,
        // which would turn the one folder into nested ones.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_Root = std::filesystem::temp_directory_path() / ("quarn-master-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_Root);
        Engine::DataPaths::SetPersistentDataPath((m_Root / "persistent").string());
        App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
    }

    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string Persistent() const { return (m_Root / "persistent").string(); }
    std::string Root() const { return m_Root.string(); }

private:
    std::filesystem::path m_Root;
};

} // namespace MasterBaseTests
