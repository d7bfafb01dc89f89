#pragma once
// The lane's objects that come and go all through a battle are made through
// the engine's recycling allocator (see engine/base/RecyclingAllocator.h).

#include "engine/base/RecyclingAllocator.h"

namespace AppBattle::Units {

template <class T>
using RecyclingAllocator = Engine::RecyclingAllocator<T>;

} // namespace AppBattle::Units
