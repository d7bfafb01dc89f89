#pragma once
// An on-screen frame-rate and memory monitor, drawn on the immediate-mode
// overlay in the top-left corner: a box, and inside it three lines, the
// frames per second of the last whole second ("fps : 0.00" until the first
// second has passed), the allocator's heap in use of its total, and the
// process's resident set of its virtual size, each in kilobytes with the share
// in per cent. Kept across scene loads.

#include "engine/core/Component.h"
#include "engine/services/ImmediateGui.h"

#include <cstdint>
#include <string>

class FpsMonitor final : public Engine::Component {
public:
    static constexpr int GUI_WIDTH = 230;
    static constexpr int GUI_HEIGHT = 70;
    static constexpr int MARGIN_X = 10;
    static constexpr int MARGIN_Y = 10;
    static constexpr int INNER_X = 8;
    static constexpr int INNER_Y = 5;

    const std::string& memo() const { return m_memo; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI();

private:
    std::int32_t tick = 0;
    float elapsed = 0.0f;
    float fps = 0.0f;
    Engine::GuiRect outer;
    Engine::GuiRect inner;
    std::string m_memo;
};
