#pragma once
// A process-wide count of changes to the shape of the scene trees: a game
// object or component added or deleted, a rename, a move to another parent
// or another sibling index, a transform replaced by a derived one.
//
// Whatever remembers what a walk of the tree found (an object found by a
// path, the component of a class on an object) keeps the generation it was
// found under and looks again once the generation differs. While it is
// unchanged, no object or component has been deleted either, so pointers
// found under it are still valid. Main thread only.

#include <cstdint>

namespace Engine::Detail {

inline std::uint64_t g_hierarchyGeneration = 1;

inline std::uint64_t HierarchyGeneration() noexcept { return g_hierarchyGeneration; }
inline void HierarchyChanged() noexcept { ++g_hierarchyGeneration; }

} // namespace Engine::Detail
