/*
 * Refuses an empty routine before it looks for the live world, then moves the routine into that
 * world, which starts it.
 */
#include "engine/core/ResumableRoutine.h"

#include "engine/base/Exceptions.h"
#include "engine/core/detail/World.h"

namespace Engine {

Coroutine StartResumableCoroutine(Component& owner, Routine routine) {
    if (!routine) {
        throw ArgumentNullException("routine");
    }
    return Detail::World::Require("StartResumableCoroutine").StartResumableRoutine(owner, std::move(routine));
}

} // namespace Engine
