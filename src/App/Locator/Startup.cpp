/*
 * Each function handles one start-up stage and keeps no state: the sweep walks a fixed list of
 * folders and sums what it removed, and the other function makes two calls in a set order.
 */
#include "src/App/Locator/Startup.h"

#include "src/App/Common/DebugLog/DebugLogEnableSwitcher.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Locator/Locator.h"

#include "engine/base/Log.h"
#include "engine/storage/DataPaths.h"

#include <string>

namespace App::Startup {

Engine::TemporaryFiles::Swept SweepInterruptedWrites() {
    const std::string folders[] = {
        Engine::DataPaths::PersistentDataPath(),
        LocalFileSystem::GetLocalMasterDataDirectoryPath(true),
        LocalFileSystem::GetLocalMasterDataDirectoryPath(false),
    };
    Engine::TemporaryFiles::Swept total;
    for (const std::string& folder : folders) {
        // An exception here leaves the loop, so the folders after this one stay unswept and the
        // running total is lost.
        const Engine::TemporaryFiles::Swept swept = Engine::TemporaryFiles::Sweep(folder);
        // Only folders that lost a file get a log line; 3 files of 1572864 bytes print as 1.5 MiB.
        if (swept.files == 0) continue;
        Engine::Log::InfoFormat("Start-up: removed {0} temporary file(s) of {1} bytes ({2:F1} MiB) left by "
                                "interrupted writes in {3}",
                                swept.files, swept.bytes, static_cast<double>(swept.bytes) / (1024.0 * 1024.0), folder);
        total.files += swept.files;
        total.bytes += swept.bytes;
    }
    return total;
}

void RunBeforeFirstScene() {
    // The switch first, so that a release build logs nothing from here on.
    Quarn::Application::Common::DebugLogEnableSwitcher::Initialize();
    Locator::Install();
}

} // namespace App::Startup
