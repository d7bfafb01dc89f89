/*
 * Holds the process's one Badge in a file-local global, which Instance hands out by reference.
 */
#include "src/Data/User/Badge.h"

#include "engine/base/ProcessState.h"

namespace Quarn::Domain::User {

namespace {
Engine::ProcessGlobal<Badge> s_Instance{"Badge"};
} // namespace

Badge& Badge::Instance() { return s_Instance.Get(); }

} // namespace Quarn::Domain::User
