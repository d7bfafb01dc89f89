#include "src/App/Locator/Startup.h"

#include "src/App/Common/DebugLog/DebugLogEnableSwitcher.h"
#include "src/App/Locator/Locator.h"

namespace App::Startup {

void RunBeforeFirstScene() {
    // The switch first, so that a release build logs nothing from here on.
    Quarn::Application::Common::DebugLogEnableSwitcher::Initialize();
    Locator::Install();
}

} // namespace App::Startup
