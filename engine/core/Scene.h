#pragma once
// A scene, as a value: a reference to one loaded (or once loaded) scene of the
// runtime. Copies refer to the same scene; a default Scene refers to none.
// The name stays readable after the scene has been unloaded, so handlers of
// the unloaded notification can tell which scene went.

#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

namespace Detail {
struct SceneData;
} // namespace Detail

class Scene {
public:
    Scene() = default;

    // "" for a default Scene.
    const std::string& name() const noexcept;
    // The index of the scene's registration, -1 for scenes that were not
    // registered (the "DontDestroyOnLoad" scene and the runtime's initial scene).
    int buildIndex() const noexcept;
    // A unique number of this load of the scene; 0 for a default Scene.
    int handle() const noexcept { return m_handle; }
    // True while the scene is loaded (or being built) in the live runtime.
    bool IsValid() const noexcept;
    bool isLoaded() const noexcept;
    std::size_t rootCount() const noexcept;
    // The scene's root game objects in order; empty for an unloaded scene.
    std::vector<Handle<GameObject>> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) noexcept { return a.handle() == b.handle(); }

private:
    friend class Runtime;
    friend struct Detail::World;
    friend class SceneManager;
    friend class GameObject;
    explicit Scene(std::shared_ptr<Detail::SceneData> data);
    std::shared_ptr<Detail::SceneData> m_data;
    int m_handle = 0; // m_data's, which never changes
};

} // namespace Engine
