#pragma once
// A process-wide count of marks for deletion: it moves on whenever an object
// or a component is marked as being destroyed (its IsDestroying turns true).
// While it stays the same, whatever was seen not being destroyed still is
// not. Main thread only.

#include <cstdint>

namespace Engine::Detail {

inline std::uint64_t g_destroyMarks = 0;

inline std::uint64_t DestroyMarks() noexcept { return g_destroyMarks; }
inline void DestroyMarked() noexcept { ++g_destroyMarks; }

} // namespace Engine::Detail
