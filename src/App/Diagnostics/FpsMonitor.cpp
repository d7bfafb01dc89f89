/*
 * Counts frames and time in Update, turns them into a rate when a second has gathered, and formats
 * the rate and the memory figures into a text. The drawer registered in Start shows that text, so
 * OnGUI does no measuring of its own.
 */
#include "src/App/Diagnostics/FpsMonitor.h"

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/MemoryUsage.h"

#include <cstdint>

namespace {

// A share in percent; 0 when there is nothing to share (an allocator that
// reports no heap), where the plain division would show "NaN%".
double Percent(std::int64_t part, std::int64_t whole) {
    // The cast makes the division a floating-point one: 1536 of 4096 gives 37.5.
    return whole <= 0 ? 0.0 : static_cast<double>(part) * 100.0 / static_cast<double>(whole);
}

} // namespace

void FpsMonitor::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

void FpsMonitor::Start() {
    outer = Engine::GuiRect{MARGIN_X, MARGIN_Y, GUI_WIDTH, GUI_HEIGHT};
    // Insets the box on both sides: position (18, 15), size 214 by 60.
    inner = Engine::GuiRect{MARGIN_X + INNER_X, MARGIN_Y + INNER_Y, GUI_WIDTH - 2 * INNER_X, GUI_HEIGHT - 2 * INNER_Y};
    // The drawer captures this, so AddTo ties its registration to the component's life.
    Engine::ImmediateGui::AddDrawer([this] { OnGUI(); }).AddTo(*this);
}

void FpsMonitor::Update() {
    tick += 1;
    elapsed += Engine::Time::DeltaTime();
    if (elapsed >= 1.0f) {
        // Divides by the time really gathered, not by one second: 30 frames in 1.02 seconds show
        // as 29.41.
        fps = static_cast<float>(tick) / elapsed;
        tick = 0;
        elapsed = 0.0f;
    }
    // Read each frame, so the memory lines stay current while the rate holds until the next window
    // closes.
    const Engine::MemoryUsage memory = Engine::MemoryUsage::Read();
    m_memo =
        Engine::Format("fps : {0:F2}\nheap : {1}/{2}kb ({3:F1}%)\ntotal: {4}/{5}kb ({6:F1}%)", fps,
                       memory.heapInUse / 1024, memory.heapTotal / 1024, Percent(memory.heapInUse, memory.heapTotal),
                       memory.resident / 1024, memory.virtualSize / 1024, Percent(memory.resident, memory.virtualSize));
}

void FpsMonitor::OnGUI() {
    Engine::Gui::Box(outer);
    Engine::GuiLayout::BeginArea(inner);
    Engine::GuiLayout::BeginVertical();
    Engine::GuiLayout::Label(m_memo);
    Engine::GuiLayout::EndVertical();
    Engine::GuiLayout::EndArea();
}
