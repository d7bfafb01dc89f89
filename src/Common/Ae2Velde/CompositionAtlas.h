#pragma once
// The sample pictures the compositions' templates show: one texture made in
// code on first use, with one sprite per picture the composition tables
// name, at half their size (a quarter for the full-screen backdrops; the
// layers' rectangles keep the full size). Texts are drawn with a small block
// font, the effects and figures as flat shapes. Main thread only.

#include <memory>
#include <string_view>

namespace Engine {
class Sprite;
class Texture2D;
} // namespace Engine

namespace Ae2Velde {

class CompositionAtlas final {
public:
    CompositionAtlas() = delete;

    // The picture's sprite; null for a name no table uses.
    static std::shared_ptr<Engine::Sprite> GetSprite(std::string_view picture);
    static std::shared_ptr<Engine::Texture2D> Texture();
};

} // namespace Ae2Velde
