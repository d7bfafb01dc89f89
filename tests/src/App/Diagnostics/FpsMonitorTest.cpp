/*
 * Runs the monitor on a manual clock, so that its frame rate is exact, then checks the overlay
 * drawn from its text.
 */
#include "src/App/Diagnostics/FpsMonitor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/ImmediateGui.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(FpsMonitor, ShowsNoRateInItsFirstSecondThenTheFramesOfTheSecondAndTheMemoryLines) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    auto monitor = Engine::GameObject::Create("FpsMonitor")->AddComponent<FpsMonitor>();
    // Nine steps of 0.1 s reach only 0.9 s; the tenth, after the loop, completes the second and
    // gives 10 frames / 1 s = 10.00.
    for (int frame = 0; frame < 9; ++frame) {
        clock.Advance(0.1);
        runtime.Tick();
        // With position 0, rfind can match only at the start, which makes this a prefix test.
        EXPECT_EQ(monitor->memo().rfind("fps : 0.00\n", 0), 0u) << monitor->memo();
    }
    clock.Advance(0.1);
    runtime.Tick();
    EXPECT_EQ(monitor->memo().rfind("fps : 10.00\n", 0), 0u) << monitor->memo();
    // The memory figures differ from run to run, so only their shape is checked.
    const std::regex lines(R"(fps : \d+\.\d\d\nheap : \d+/\d+kb \((\d+\.\d)%\)\ntotal: \d+/\d+kb \(\d+\.\d%\))");
    EXPECT_TRUE(std::regex_match(monitor->memo(), lines)) << monitor->memo();

    const auto& overlay = Engine::ImmediateGui::RecordFrame();
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[0].kind, Engine::GuiItem::Kind::Box);
    EXPECT_EQ(overlay[0].rect, (Engine::GuiRect{10, 10, 230, 70}));
    EXPECT_EQ(overlay[1].kind, Engine::GuiItem::Kind::Label);
    EXPECT_EQ(overlay[1].rect.x, 18.0f);
    EXPECT_EQ(overlay[1].rect.y, 15.0f);
    EXPECT_EQ(overlay[1].rect.width, 214.0f);
    EXPECT_EQ(overlay[1].text, monitor->memo());

    Engine::Object::Destroy(monitor->gameObject());
    runtime.Tick();
    EXPECT_TRUE(Engine::ImmediateGui::RecordFrame().empty()); // its drawer went with it
}

} // namespace
