/*
 * Images are overwritten with a colour of the button, while texts are scaled by the disabled
 * colour so that they can keep colours of their own. The scaling undoes itself only when off and
 * on calls alternate.
 */
#include "src/Common/VisualHelper/ButtonExtension.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// A channel of 0.8 dimmed by 0.5 is 0.4, and 0.4 / 0.5 gives 0.8 back; a 0 cannot be divided out.
float Undim(float channel, float disabled) { return disabled == 0.0f ? channel : channel / disabled; }

} // namespace

void ButtonExtension::SetInteractiveWithColor(Engine::Button& b, bool onoff) {
    const Engine::ColorBlock& colors = b.colors();
    const Engine::Color disabled = colors.disabledColor;
    const Engine::Color c = onoff ? colors.normalColor : disabled;
    const auto object = b.gameObject();
    for (const auto& image : object->GetComponentsInChildren<Engine::Image>()) {
        image->SetColor(c);
    }
    for (const auto& text : object->GetComponentsInChildren<Engine::Text>()) {
        const Engine::Color old = text->color();
        if (onoff) {
            text->SetColor(
                Engine::Color{Undim(old.r, disabled.r), Undim(old.g, disabled.g), Undim(old.b, disabled.b), 1.0f});
        } else {
            text->SetColor(Engine::Color{old.r * c.r, old.g * c.g, old.b * c.b, old.a * c.a});
        }
    }
    b.SetInteractable(onoff);
}
