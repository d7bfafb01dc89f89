/*
 * Marks the object for destruction unless it is null or already going.
 */
#include "src/Battle/Engine/Units/UnitDeadAnimation.h"

#include "engine/core/GameObject.h"

void UnitDeadAnimation::Play(const Engine::Handle<Engine::GameObject>& iSceneObject) {
    if (iSceneObject && !iSceneObject->IsDestroying()) Engine::Object::Destroy(iSceneObject);
}
