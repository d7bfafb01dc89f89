/*
 * Checks that toasts queue in call order with the first one showing at time 0, and that on another
 * platform the call has no effect. The queueing part relies on the platform in force at the start.
 */
#include "src/App/Android/ShowToastVeldeAndroid.h"

#include "tests/support/LogCapture.h"

#include "engine/services/Application.h"
#include "engine/services/Toast.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Application::Android::ShowToastVeldeAndroid;

TEST(ShowToastVeldeAndroid, ToastsQueueOnAndroidAndNothingHappensElsewhere) {
    TestSupport::LogCapture log;
    ShowToastVeldeAndroid::ShowToast("チュートリアル中は操作出来ません。");
    ShowToastVeldeAndroid::ShowToast("second");
    EXPECT_EQ(Engine::Toast::History(), (std::vector<std::string>{"チュートリアル中は操作出来ません。", "second"}));
    EXPECT_EQ(Engine::Toast::Showing(0.0), "チュートリアル中は操作出来ません。");

    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    // Drops earlier entries, so the last check sees only what the ignored call logs.
    log.Clear();
    ShowToastVeldeAndroid::ShowToast("not shown");
    EXPECT_EQ(Engine::Toast::History().size(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
