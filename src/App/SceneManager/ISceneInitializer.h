#pragma once
// A scene's start-up routine: the scene transition runs it after the scene has
// loaded and before the screen is uncovered.

#include "engine/core/Routine.h"

class ISceneInitializer {
public:
    virtual ~ISceneInitializer() = default;
    virtual Engine::Routine Initialize() = 0;
};
