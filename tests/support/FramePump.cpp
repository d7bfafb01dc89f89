#include "tests/support/FramePump.h"

#include "engine/net/WebRequest.h"

namespace TestSupport {

namespace {

// Long enough that a waiting frame costs the machine nothing, short enough
// that frames whose game time a test steps while a transfer idles (a held
// answer, a time-out) still pass quickly.
constexpr double kOutsideWaitSeconds = 0.005;

} // namespace

void WaitForOutsideWork() { Engine::WebRequest::WaitForNetwork(kOutsideWaitSeconds); }

} // namespace TestSupport
