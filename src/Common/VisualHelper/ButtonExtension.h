#pragma once
// Switches a button on or off together with the look of its images and texts.

#include "engine/ui/Button.h"

class ButtonExtension {
public:
    ButtonExtension() = delete;

    // On: every image on the button's object and its active children takes the
    // normal colour, and every text's red, green and blue are divided by the
    // disabled colour's (undoing a switch off) with alpha 1. Off: the images take
    // the disabled colour and every text is multiplied by it, alpha included.
    // Then the button's interactable switch follows `onoff`. A disabled channel
    // of 0 leaves that text channel as it is when switching on.
    static void SetInteractiveWithColor(Engine::Button& b, bool onoff);
};
