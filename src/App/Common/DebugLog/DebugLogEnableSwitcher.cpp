/*
 * Passes a compile-time flag to the engine logger, fixing the choice per build.
 */
#include "src/App/Common/DebugLog/DebugLogEnableSwitcher.h"

#include "engine/base/Log.h"

namespace Quarn::Application::Common {

void DebugLogEnableSwitcher::Initialize() { Engine::Log::SetEnabled(IsLogEnable); }

} // namespace Quarn::Application::Common
