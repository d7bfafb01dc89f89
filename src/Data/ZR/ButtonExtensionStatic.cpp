/*
 * Copies a button's colour block, puts one colour into four of its states and sets the block back.
 */
#include "src/Data/ZR/ButtonExtensionStatic.h"

namespace ZR {

void ButtonExtensionStatic::SetSameColors(Engine::Button& self, Engine::Color color) {
    Engine::ColorBlock colors = self.colors();
    colors.normalColor = color;
    colors.highlightedColor = color;
    colors.pressedColor = color;
    colors.selectedColor = color;
    self.SetColors(colors);
}

} // namespace ZR
