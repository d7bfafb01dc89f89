/*
 * Takes the number of live engine objects when a test starts and, when it ends, reports a living
 * runtime and surplus objects as separate failures.
 */
#include "tests/support/TestIsolation.h"

#include "engine/base/ProcessState.h"
#include "engine/core/Runtime.h"

#include <string>

namespace TestSupport {

void TestIsolation::OnTestStart(const ::testing::TestInfo&) { m_liveAtStart = Engine::Runtime::LiveObjectCount(); }

void TestIsolation::OnTestEnd(const ::testing::TestInfo&) {
    if (Engine::Runtime::TryCurrent() != nullptr) {
        ADD_FAILURE() << "The test left its runtime alive: end it (and with it every object) before the test ends.";
    }
    // Measured against the start, so one test's leftovers fail that test only.
    const std::size_t live = Engine::Runtime::LiveObjectCount();
    // The guard also keeps the unsigned subtraction below from wrapping when fewer objects live
    // now than at the start.
    if (live > m_liveAtStart) {
        std::string types;
        for (const std::string& type : Engine::Runtime::LiveObjectTypes()) {
            types += "\n  " + type;
        }
        ADD_FAILURE() << "The test left " << (live - m_liveAtStart) << " engine object(s) alive:" << types;
    }
    // Reached after failures too, since ADD_FAILURE does not return.
    Engine::ResetProcessState();
}

} // namespace TestSupport
