#pragma once
// Plays sound effects for scene content that has no code of its own: animation
// events and button bindings set up where the content is made call PlaySe.

#include "src/App/Sound/SE.h"

#include "engine/core/Component.h"

class SePlayer final : public Engine::Component {
public:
    // Plays the effect once on the sound manager's effect player.
    void PlaySe(Sound::SE iSe);
};
