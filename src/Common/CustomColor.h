/*
 * Builds colour constants at compile time from 8-bit components. Rgb does the conversion, and the
 * class holds the results as static members, so reading one needs no instance. The last two
 * constants are taken from earlier ones and follow them when those change.
 */
#pragma once
// The client's named colour palette. All colours are opaque.
//
// `Gray` tints disabled buttons; where the other colours go is up to the
// templates and the screens.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/ui/Color.h"

#include <array>
#include <string_view>

namespace Quarn::Common {

// An opaque colour from 8-bit components.
constexpr Engine::Color Rgb(int red, int green, int blue) {
    // Maps 0 to 0.0, 128 to about 0.502 and 255 to 1.0. Nothing is clamped, so arguments must stay
    // within 0 to 255; 510 would give 2.0.
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f, static_cast<float>(blue) / 255.0f,
            1.0f};
}

class CustomColor : public SingletonBehaviour<CustomColor> {
public:
    static constexpr std::string_view ClassName = "CustomColor";

    static constexpr Engine::Color HighLightBlue = Rgb(169, 230, 235);
    static constexpr Engine::Color LightBlue = Rgb(0, 195, 220);
    static constexpr Engine::Color Blue = Rgb(0, 132, 148);
    static constexpr Engine::Color DarkBlue = Rgb(0, 78, 107);
    static constexpr Engine::Color HighLightPink = Rgb(255, 140, 162);
    static constexpr Engine::Color LightPink = Rgb(254, 95, 144);
    static constexpr Engine::Color Pink = Rgb(255, 0, 105);
    static constexpr Engine::Color DarkPink = Rgb(226, 38, 116);
    static constexpr Engine::Color DeepDarkPink = Rgb(159, 5, 77);
    static constexpr Engine::Color HighLightOrange = Rgb(250, 215, 107);
    static constexpr Engine::Color LightOrange = Rgb(255, 193, 0);
    static constexpr Engine::Color Orange = Rgb(255, 120, 11);
    static constexpr Engine::Color DarkOrange = Rgb(233, 76, 1);
    static constexpr Engine::Color Gray = Rgb(128, 128, 128);
    static constexpr Engine::Color LightBlueGray = Rgb(77, 102, 102);
    static constexpr Engine::Color BackGround = Rgb(86, 221, 252);
    static constexpr Engine::Color BackGroundDeep = Rgb(64, 213, 247);
    // Valid indexes are 0 to 7. The order matters, because CellEmphasis below picks its colour by
    // position.
    static constexpr std::array<Engine::Color, 8> SenarList = {
        Rgb(129, 241, 255), Rgb(255, 240, 195), Rgb(214, 235, 255), Rgb(214, 222, 188),
        Rgb(126, 218, 213), Rgb(255, 224, 236), Rgb(255, 195, 226), Rgb(181, 235, 200)};
    static constexpr Engine::Color ModalTitleOutLine = DarkBlue;
    // The last entry, Rgb(181, 235, 200). Reordering the list changes this colour, and the list
    // has to stay declared above it because the initialiser reads it.
    static constexpr Engine::Color CellEmphasis = SenarList[7];
};

} // namespace Quarn::Common
