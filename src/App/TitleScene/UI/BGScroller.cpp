/*
 * Lays copies of one tile in a row and moves them as an endless strip. Awake measures the tile and
 * the canvas and fills the list of tiles; Update then computes every position afresh from the game
 * time, so no error builds up from frame to frame. An empty list or a tile without width leaves
 * Update idle. The template builders supply the tile and the handle Awake starts from.
 */
#include "src/App/TitleScene/UI/BGScroller.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <exception>
#include <string>

namespace TitleScene::UI {

namespace {

// Uses floor rather than a remainder, so a negative value also lands between 0 and length:
// Repeat(-250, 3335) is 3085, where fmod would give -250. The length must not be zero.
double Repeat(double value, double length) { return value - std::floor(value / length) * length; }

} // namespace

void BGScroller::Awake() {
    m_duplicateds.clear();
    if (!image) {
        Engine::Log::Error("BGScroller: no tile image");
        return;
    }
    const auto canvas = image->canvas();
    // With no canvas the width counts as 0, which gives a single tile below.
    const float canvasWidth = canvas ? canvas->pixelRect().width : 0.0f;
    m_tileWidth = image->rectTransform()->rect().width;
    int count = 1;
    if (m_tileWidth > 0.0f) {
        // Rounded half to even, as the engine's integer rounding does.
        count = static_cast<int>(std::nearbyint(2.0f * canvasWidth / m_tileWidth)) + 1;
    } else {
        Engine::Log::Error("BGScroller: the tile has no width");
    }
    m_duplicateds.push_back(image);
    const auto parent = image->transform()->parent();
    for (int i = 1; i < count; ++i) {
        // A failed copy ends the filling but keeps the tiles already made. Update takes its period
        // from the real number of tiles, so a shorter strip still wraps evenly.
        try {
            m_duplicateds.push_back(Engine::Instantiate(image, parent));
        } catch (const std::exception& error) {
            Engine::Log::Error(std::string("BGScroller: the tile cannot be copied: ") + error.what());
            break;
        }
    }
}

void BGScroller::Update() {
    if (m_duplicateds.empty() || m_tileWidth <= 0.0f) return;
    // Kept in double because the game time keeps growing, and a float would lose the small steps
    // between frames after a long run.
    const double period = static_cast<double>(m_tileWidth) * static_cast<double>(m_duplicateds.size());
    const double shift = Engine::Time::GetTime() * static_cast<double>(ScrollSpeed);
    for (std::size_t i = 0; i < m_duplicateds.size(); ++i) {
        const auto& tile = m_duplicateds[i];
        // A destroyed tile is skipped but keeps its index, so the others stay in their places.
        if (!tile) continue;
        const auto rect = tile->rectTransform();
        // With five tiles of 667 the period is 3335. At 10 seconds the shift is -250: tile 1
        // stands at 417 - 667 = -250, tile 2 at 417, and tile 0 has wrapped to 3085 - 667 = 2418.
        // Subtracting one width puts the wrap just beyond the left edge, where a tile is fully out
        // of the strip's view before it moves to the right end.
        const double x = Repeat(shift + static_cast<double>(m_tileWidth) * static_cast<double>(i), period) -
                         static_cast<double>(m_tileWidth);
        rect->SetAnchoredPosition({static_cast<float>(x), rect->anchoredPosition().y});
    }
}

void BGScroller::RegisterTemplates() {
    using namespace Quarn::Common::Modal::TemplateParts;
    // One tile: a dusk sky over a row of hills, as wide as half the screen.
    RegisterOnce(TileTemplatePath, [](const Engine::Handle<Engine::GameObject>& root) {
        // Placed by its left edge at the strip's left edge, as the positions count.
        const auto rect = root->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.5f});
        rect->SetAnchorMax({0.0f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        // Awake reads this width as the tile's step. The glow and the ground have the same width,
        // so a change here needs one there too, or gaps show between neighbours.
        rect->SetSizeDelta({667.0f, 750.0f});
        const auto sky = root->AddComponent<Engine::Image>();
        sky->SetColor({0.16f, 0.18f, 0.38f, 1.0f});
        sky->SetRaycastTarget(false);
        const struct {
            const char* name;
            Engine::Vector2 position;
            Engine::Vector2 size;
            Engine::Color colour;
        } shapes[] = {
            {"Glow", {0.0f, -120.0f}, {667.0f, 180.0f}, {0.55f, 0.3f, 0.5f, 1.0f}},
            {"HillFar", {-120.0f, -260.0f}, {400.0f, 230.0f}, {0.12f, 0.3f, 0.26f, 1.0f}},
            {"HillNear", {150.0f, -300.0f}, {360.0f, 150.0f}, {0.08f, 0.22f, 0.16f, 1.0f}},
            {"Ground", {0.0f, -345.0f}, {667.0f, 60.0f}, {0.07f, 0.17f, 0.12f, 1.0f}},
            {"Cloud", {120.0f, 200.0f}, {180.0f, 36.0f}, {0.8f, 0.78f, 0.9f, 0.5f}},
        };
        for (const auto& shape : shapes) {
            const auto part = Child(shape.name, rect, shape.position, shape.size);
            const auto partImage = part->gameObject()->AddComponent<Engine::Image>();
            partImage->SetColor(shape.colour);
            partImage->SetRaycastTarget(false);
        }
    });
    RegisterOnce(TemplatePath, [](const Engine::Handle<Engine::GameObject>& root) {
        Stretch(root->AddComponent<Engine::RectTransform>());
        // The strip is built from the registered tile template, so the tile's registration has to
        // come first.
        const auto tile = Engine::Instantiate(Engine::Templates::Find(TileTemplatePath), root->transform());
        const auto scroller = root->AddComponent<BGScroller>();
        scroller->image = tile->GetComponent<Engine::Image>();
    });
}

} // namespace TitleScene::UI
