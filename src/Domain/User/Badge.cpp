/*
 * Hands out one process-wide Badge, built on the first Instance call.
 */
#include "src/Domain/User/Badge.h"

namespace Quarn::Domain::User {

Badge& Badge::Instance() {
    static Badge s_Instance;
    return s_Instance;
}

} // namespace Quarn::Domain::User
