#pragma once
// A process-wide count of changes to the layer of any game object (see
// GameObject::SetLayer). Whatever keeps what it read of objects' layers keeps
// the count it read them at and reads them again once the count differs.
// Main thread only.

#include <cstdint>

namespace Engine::Detail {

inline std::uint64_t g_layerChanges = 0;

inline std::uint64_t LayerChanges() noexcept { return g_layerChanges; }
inline void LayerChanged() noexcept { ++g_layerChanges; }

} // namespace Engine::Detail
