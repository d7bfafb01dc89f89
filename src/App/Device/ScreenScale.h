#pragma once
// Lowers the rendering resolution of tall screens when it starts: a screen of
// more than maxHeight lines is set to maxHeight lines (its width scaled alike,
// both truncated), full screen, at a preferred 15 frames per second; smaller
// screens are left as they are.

#include "engine/core/Component.h"

class ScreenScale final : public Engine::Component {
public:
    int maxHeight = 1024;

protected:
    void Start() override;
};
