#include "tests/src/Common/Ae2Velde/CompositionFixture.h"

#include "src/Common/Ae2Velde/QuarnBattleEndLose.h"

#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Box {
    int count = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    float CentreX() const { return (static_cast<float>(minX) + static_cast<float>(maxX)) * 0.5f; }
    float CentreY() const { return (static_cast<float>(minY) + static_cast<float>(maxY)) * 0.5f; }
};

// The pixels within `tolerance` of (r, g, b), rows from the top.
Box Find(const Engine::Framebuffer& frame, int r, int g, int b, int tolerance) {
    Box box;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) {
                ++box.count;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

int NonBlack(const Engine::Framebuffer& frame) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            count += (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2]) != 0 ? 1 : 0;
        }
    }
    return count;
}

class CompositionScreenshotTest : public Ae2VeldeTest::CompositionFixture {
protected:
    // Plays the defeat animation on to frame f (engine frames of one
    // composition frame, the nested effects on their own clocks), writes that
    // frame, draws it and keeps the picture in /tmp/ae-shots.
    const Engine::Framebuffer& Shot(Ae2Velde::QuarnBattleEndLose& lose, float f, const std::string& file) {
        for (int frames = 0; lose.currentFrame() < f - 0.01f && frames < 200; ++frames) {
            Frame(1.0 / 29.970001);
        }
        lose.instance()->UpdatePerFrame(0.0f);
        const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
        std::error_code error;
        std::filesystem::create_directories("/tmp/ae-shots", error);
        Engine::ScreenCapture::WritePng(frame, "/tmp/ae-shots/" + file);
        return frame;
    }
};

// The first text's fill, and the second's ring (85 % over black).
constexpr int kText[3] = {140, 173, 255};
constexpr int kRing[3] = {217, 119, 43};

TEST_F(CompositionScreenshotTest, TheDefeatTextsShowWhereTheCurvesPutThem) {
    auto lose = Make<Ae2Velde::QuarnBattleEndLose>("QuarnBattleEndLose");
    lose->SetFirstFrame();
    lose->Play();

    // Frame 0: both texts wait for their visibility keys, the effects for frame 1.
    EXPECT_EQ(NonBlack(Shot(*lose, 0, "lose-frame-00.png")), 0);

    // Frame 12: the first text pops in at (683, 357), scale 99.8 %, its
    // picture's text 489 pixels wide; the ring spins in around the same place.
    {
        const auto& frame = Shot(*lose, 12, "lose-frame-12.png");
        const Box text = Find(frame, kText[0], kText[1], kText[2], 10);
        ASSERT_GT(text.count, 1000);
        EXPECT_NEAR(text.CentreX(), 683.0f, 8.0f);
        EXPECT_NEAR(text.CentreY(), 357.0f, 8.0f);
        EXPECT_NEAR(static_cast<float>(text.maxX - text.minX), 489.0f * 0.998f, 14.0f);
        const Box ring = Find(frame, kRing[0], kRing[1], kRing[2], 12);
        ASSERT_GT(ring.count, 200);
        EXPECT_NEAR(ring.CentreX(), 681.6f, 12.0f);
        EXPECT_NEAR(ring.CentreY(), 357.0f, 12.0f);
    }

    // Frame 74: both leave to the right, two thirds and three quarters of
    // the way: the text's left edge at 1369.7 - 244.5, the ring's at 1390 - 294.5.
    {
        const auto& frame = Shot(*lose, 74, "lose-frame-74.png");
        const Box text = Find(frame, kText[0], kText[1], kText[2], 10);
        ASSERT_GT(text.count, 200);
        EXPECT_NEAR(static_cast<float>(text.minX), 1125.2f, 10.0f);
        EXPECT_EQ(text.maxX, 1333);
        EXPECT_NEAR(text.CentreY(), 357.0f, 30.0f);
        const Box ring = Find(frame, kRing[0], kRing[1], kRing[2], 12);
        ASSERT_GT(ring.count, 50);
        EXPECT_NEAR(static_cast<float>(ring.minX), 1095.5f, 12.0f);
    }
}

} // namespace
