#pragma once
// The title screen's scrolling background: copies of one tile side by side,
// moving ScrollSpeed layout units a second (negative: leftwards) and wrapping
// seamlessly. When it wakes it makes as many tiles as cover twice the width of
// its canvas's pixel rectangle, plus one; each frame tile i stands at
//     repeat(t * ScrollSpeed + tileWidth * i, tileWidth * n) - tileWidth
// where t is the game time since start-up and repeat(a, L) = a - floor(a / L) * L.
// The copies are instantiated from the tile's template under the tile's parent,
// so the tile must come from a template.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace Engine {
class Image;
} // namespace Engine

namespace TitleScene::UI {

class BGScroller final : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Templates/Title/BGScroller";
    static constexpr const char* TileTemplatePath = "Templates/Title/BGScrollerTile";

    float ScrollSpeed = -25.0f;
    // The background tile, set by the template.
    Engine::Handle<Engine::Image> image;

    // The tiles, `image` first; filled when the scroller wakes.
    const std::vector<Engine::Handle<Engine::Image>>& duplicateds() const noexcept { return m_duplicateds; }

    // The strip's template and its tile's (a second call does nothing).
    static void RegisterTemplates();

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::Handle<Engine::Image>> m_duplicateds;
    float m_tileWidth = 0.0f;
};

} // namespace TitleScene::UI
