#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/DateTime.h"
#include "src/App/Time/FakeTime.h"
#include "src/App/Time/ServerTime.h"
#include "src/Data/UserModel/User.h"
#include "tests/src/App/Time/ManualRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::DateTime;

// The provider works on the clock of the run; every test synchronises it first, so
// no test depends on another.
class DateTimeProviderTest : public ::testing::Test {
protected:
    DateTimeProviderTest() {
        App::ServerTime::Instance().SyncTime(DateTime(2024, 1, 1, 12, 0, 0));
        App::FakeTime::SetTextSource([this] { return fakeTimeText; });
    }
    ~DateTimeProviderTest() override { App::FakeTime::SetTextSource({}); }

    AppTest::ManualRuntime runtime;
    std::string fakeTimeText;
};

TEST_F(DateTimeProviderTest, WithoutFakeTimeEveryClockIsTheServerClock) {
    for (const char* text : {"", "not a date", "2024-13-01 00:00:00", "2024-01-01 12:00:00 extra"}) {
        fakeTimeText = text;
        const auto clock = App::DateTimeProvider().Get();
        EXPECT_NE(dynamic_cast<App::DateTime*>(clock.get()), nullptr) << text;
        EXPECT_EQ(clock->Now(), DateTime(2024, 1, 1, 12, 0, 0)) << text;
        EXPECT_EQ(App::FakeTime().Now(), DateTime(2024, 1, 1, 12, 0, 0)) << text;
    }
}

// Without a source of its own the fake time is the account model's text.
TEST_F(DateTimeProviderTest, TheAccountModelHoldsTheFakeTimeText) {
    App::FakeTime::SetTextSource({});
    auto& user = Quarn::Domain::UserModel::User::Instance();
    EXPECT_EQ(App::DateTimeProvider().Get()->Now(), DateTime(2024, 1, 1, 12, 0, 0));

    user.FakeTime = "2022-02-02 02:02:02";
    EXPECT_EQ(App::DateTimeProvider().Get()->Now(), DateTime(2022, 2, 2, 2, 2, 2));
    user.FakeTime.clear();
    EXPECT_EQ(App::DateTimeProvider().Get()->Now(), DateTime(2024, 1, 1, 12, 0, 0));
}

TEST_F(DateTimeProviderTest, AFakeTimeIsAFixedInstantThatDoesNotAdvance) {
    fakeTimeText = "2023-03-04 05:06:07";
    const auto clock = App::DateTimeProvider().Get();
    EXPECT_NE(dynamic_cast<App::FakeTime*>(clock.get()), nullptr);
    EXPECT_EQ(clock->Now(), DateTime(2023, 3, 4, 5, 6, 7));

    runtime.Steps(5, 1.0);
    EXPECT_EQ(clock->Now(), DateTime(2023, 3, 4, 5, 6, 7));
    EXPECT_EQ(App::DateTimeProvider().Get()->Now(), DateTime(2023, 3, 4, 5, 6, 7));
    EXPECT_EQ(App::DateTime().Now(), DateTime(2024, 1, 1, 12, 0, 5));
}

// The choice is made at each Get; a fake clock already handed out follows the text too.
TEST_F(DateTimeProviderTest, TheChoiceFollowsTheAccountText) {
    fakeTimeText = "2023-03-04 05:06:07";
    const auto fake = App::DateTimeProvider().Get();
    fakeTimeText.clear();
    EXPECT_NE(dynamic_cast<App::DateTime*>(App::DateTimeProvider().Get().get()), nullptr);
    EXPECT_EQ(fake->Now(), DateTime(2024, 1, 1, 12, 0, 0));
}

} // namespace
