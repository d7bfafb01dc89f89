#pragma once
// Removes a dead unit's object from the lane. No animation is played: the
// object is marked for destruction at once (deleted at the end of the frame).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class GameObject;
} // namespace Engine

class UnitDeadAnimation final : public Engine::Component {
public:
    void Play(const Engine::Handle<Engine::GameObject>& iSceneObject);
};
