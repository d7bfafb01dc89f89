#pragma once
// Process-wide counts of changes that a cache of what objects hold looks out
// for: whatever keeps what it read keeps the count it read it at, and reads
// again once the count differs. Main thread only.

#include <cstdint>

namespace Engine::Detail {

// Changes to the layer of any game object (GameObject::SetLayer).
inline std::uint64_t g_layerChanges = 0;
// Components marked as being destroyed, each on its own or with its game
// object (Object::Destroy, DestroyImmediate).
inline std::uint64_t g_destroyMarks = 0;
// Game objects moved to another scene, each with its tree or as part of one
// (World::SetScene).
inline std::uint64_t g_sceneMoves = 0;

inline std::uint64_t LayerChanges() noexcept { return g_layerChanges; }
inline void LayerChanged() noexcept { ++g_layerChanges; }
inline std::uint64_t DestroyMarks() noexcept { return g_destroyMarks; }
inline void DestroyMarked() noexcept { ++g_destroyMarks; }
inline std::uint64_t SceneMoves() noexcept { return g_sceneMoves; }
inline void SceneMoved() noexcept { ++g_sceneMoves; }

} // namespace Engine::Detail
