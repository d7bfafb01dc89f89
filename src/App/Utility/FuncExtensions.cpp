/*
 * Polls predicates in list order; handlers after the first true never run, so their side effects
 * are skipped.
 */
#include "src/App/Utility/FuncExtensions.h"

#include "engine/base/Exceptions.h"

bool FuncExtensions::Any(const MulticastPredicate& self) {
    for (const auto& handler : self) {
        if (!handler) throw Engine::NullReferenceException("Object reference not set to an instance of an object.");
        if (handler()) return true;
    }
    return false;
}
