// The returning-user check: the first login, the 30-day boundary, the stored
// time moving with every login, and stored texts that do not read as a time.
#include "src/App/Comeback/ComebackChecker.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/Time/FakeTime.h"
#include "tests/support/ServicesTestSupport.h"

#include "engine/base/DateTime.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Engine::DateTime;
using Quarn::Application::ComebackChecker;
using Quarn::Application::SaveData::PlayerPrefsUtil;

class ComebackCheckerTest : public ::testing::Test {
protected:
    ComebackCheckerTest() {
        m_store = std::make_unique<Engine::PreferenceStore>(m_folder.File("preferences.db"));
        Engine::PlayerPrefs::Bind(m_store.get());
        // The game clock: the developer's fixed time, set by each test.
        App::FakeTime::SetTextSource([this] { return now.ToString("yyyy-MM-dd HH:mm:ss"); });
    }
    ~ComebackCheckerTest() override {
        App::FakeTime::SetTextSource({});
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
    }

    static std::string Stored() { return PlayerPrefsUtil::GetString(ComebackChecker::LoginTimeKey); }

    TestSupport::ServicesTempFolder m_folder;
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime{m_clock};
    std::unique_ptr<Engine::PreferenceStore> m_store;
    DateTime now{2024, 3, 1, 9, 0, 0};
    ComebackChecker checker;
};

TEST_F(ComebackCheckerTest, TheFirstLoginIsNoReturnAndIsStored) {
    EXPECT_FALSE(checker.IsComebackUser());
    EXPECT_EQ(Stored(), "2024-03-01 09:00:00");
}

TEST_F(ComebackCheckerTest, AReturnIsMoreThanThirtyDaysAfterTheLastLoginAndEveryLoginMovesTheTime) {
    struct Case {
        const char* name;
        double secondsLater;
        bool isReturn;
    };
    const Case cases[] = {
        {"an hour", 3600.0, false},
        {"exactly 30 days", 30.0 * 86400.0, false},
        {"30 days and one second", 30.0 * 86400.0 + 1.0, true},
        {"a year", 365.0 * 86400.0, true},
        {"earlier than the last login", -86400.0, false},
    };
    for (const Case& c : cases) {
        now = DateTime(2024, 3, 1, 9, 0, 0);
        PlayerPrefsUtil::DeleteKey(ComebackChecker::LoginTimeKey);
        ASSERT_FALSE(checker.IsComebackUser()) << c.name;
        now = now.AddSeconds(c.secondsLater);
        EXPECT_EQ(checker.IsComebackUser(), c.isReturn) << c.name;
        EXPECT_EQ(Stored(), now.ToString("yyyy-MM-dd HH:mm:ss")) << c.name;
    }
    // Measured from the login just stored, not the first one.
    now = now.AddSeconds(60.0);
    EXPECT_FALSE(checker.IsComebackUser());
}

TEST_F(ComebackCheckerTest, AStoredTextThatIsNoTimeCountsAsNoEarlierLoginAndIsReplaced) {
    for (const char* text : {"", "yesterday", "2024/01/01 00:00:00", "2024-01-01", "2024-02-30 00:00:00"}) {
        PlayerPrefsUtil::SetString(ComebackChecker::LoginTimeKey, text);
        EXPECT_FALSE(checker.IsComebackUser()) << text;
        EXPECT_EQ(Stored(), "2024-03-01 09:00:00") << text;
    }
    // A time stored as an integer under the key reads as absent.
    PlayerPrefsUtil::SetInt(ComebackChecker::LoginTimeKey, 5);
    EXPECT_FALSE(checker.IsComebackUser());
}

} // namespace
