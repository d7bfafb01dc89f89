/*
 * Checks that formatted messages arrive at a capture with their level, and that a disabled log
 * skips formatting altogether.
 */
#include "engine/base/Log.h"

#include "engine/base/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Log;
using Engine::LogType;

TEST(LogTest, FormattedEntriesReachTheListeners) {
    TestSupport::LogCapture capture;
    Log::InfoFormat("LoadBundleRoutine, TimeOut : {0}", "chara_1");
    Log::WarningFormat("SEが存在しません FileName:{0}", "se_tap");
    Log::ErrorFormat("{0}から{1}へは状態変更出来ません", 2, 3);
    ASSERT_EQ(capture.Entries().size(), 3u);
    EXPECT_TRUE(capture.Contains(LogType::Log, "LoadBundleRoutine, TimeOut : chara_1"));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "SEが存在しません FileName:se_tap"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "2から3へは状態変更出来ません"));
    // The only argument has index 0, so {1} names a missing one and the call throws.
    EXPECT_THROW(Log::ErrorFormat("{1}", 1), Engine::FormatException);
}

TEST(LogTest, NothingIsFormattedWhileOff) {
    TestSupport::LogCapture capture;
    Log::SetEnabled(false);
    EXPECT_NO_THROW(Log::ErrorFormat("{1}", 1));
    // The switch is static, so leaving it off would silence the tests that run later in the
    // process.
    Log::SetEnabled(true);
    EXPECT_TRUE(capture.Entries().empty());
}

} // namespace
