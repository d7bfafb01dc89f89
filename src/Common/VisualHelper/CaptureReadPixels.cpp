/*
 * Takes one screen copy and then stays idle for as long as g_Texture holds it; emptying g_Texture
 * makes the next rendered frame be captured.
 */
#include "src/Common/VisualHelper/CaptureReadPixels.h"

#include "engine/ui/Screen.h"

void CaptureReadPixels::OnPostRender() {
    if (g_Texture) {
        return;
    }
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    auto texture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::ARGB32, false);
    texture->ReadPixels(Engine::PixelRect{0, 0, width, height}, 0, 0);
    texture->Apply();
    g_Texture = std::move(texture);
}
