/*
 * Steps a routine by following the child links from the outermost frame and resuming the last one.
 */
#include "engine/core/Routine.h"

namespace Engine {

bool Routine::MoveNext() {
    if (!m_handle || m_handle.done()) {
        return false;
    }
    Detail::RoutineHandle leaf = m_handle;
    while (leaf.promise().child) {
        leaf = leaf.promise().child;
    }
    leaf.resume();
    if (m_handle.done()) {
        // Taking the error out of the promise means it is rethrown only once.
        if (std::exception_ptr error = std::exchange(m_handle.promise().error, nullptr)) {
            std::rethrow_exception(error);
        }
        return false;
    }
    return true;
}

} // namespace Engine
