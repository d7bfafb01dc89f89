// The coloured debug log: the colour as RGBA hexadecimal, clamped and rounded,
// and the line it writes to the engine log.
#include "src/Debug/CustomDebug.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A channel becomes its value times 255, rounded, as two hex digits: 0.5 gives 127.5, so 128 or
// 80, and 0.25 gives 63.75, so 64 or 40. Finite values outside 0..1 are clamped first. NaN and
// both infinities come out as 00, so positive infinity does not end up as FF.
TEST(CustomDebug, ColoursAreWrittenAsClampedRoundedRgbaHex) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        Engine::Color color;
        const char* hex;
    } cases[] = {
        {CustomDebug::magenta(), "FF00FFFF"},
        {CustomDebug::cyan(), "00FFFFFF"},
        {{0.5f, 0.25f, 1.0f / 255.0f, 0.0f},
         "804001"
         "00"},
        {{-1.0f, 2.0f, 0.999f, 1.0f}, "00FFFFFF"},
        {{kNaN, kInf, -kInf, 1.0f}, "000000FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CustomDebug::ToRgbaHex(c.color), c.hex);
    }
}

TEST(CustomDebug, LogWrapsTheTextInItsColourTag) {
    TestSupport::LogCapture log;
    CustomDebug::Log("SnapCheck:3", CustomDebug::magenta());
    const auto entries = log.Entries();
    // Asserted, not expected, because entries[0] is read right after.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, Engine::LogType::Log);
    EXPECT_EQ(entries[0].message, "<color=#FF00FFFF>SnapCheck:3</color>");
}

} // namespace
