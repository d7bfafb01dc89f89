#pragma once
// Destroying scene objects that may already be gone, and finding a component by an
// interface it implements.

#include "engine/core/GameObject.h"

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // Destroys the object at the end of the frame when it still exists.
    static void Destroy(const Engine::Handle<Engine::GameObject>& source) {
        if (source) Engine::Object::Destroy(source);
    }
    // Destroys it at once when it still exists.
    static void DestroyImmediate(const Engine::Handle<Engine::GameObject>& source) {
        if (source) Engine::Object::DestroyImmediate(source);
    }

    // The first of the active components of the loaded scenes that implements T
    // (scene order, each tree depth first); null when none does.
    template <class T>
    static Engine::Handle<T> FindObjectOfInterface() {
        return Engine::Object::FindObjectOfType<T>(false);
    }
};
