#pragma once
// What the client runs before the engine loads the first scene.

#include "engine/storage/TemporaryFiles.h"

namespace App::Startup {

// Removes the temporary files that writes cut short (a kill, a power loss) left in
// the folders the client writes its files to: the persistent data folder (the
// bundles and their checksum list) and the master data folders. Logs how many
// files it removed from each folder and how large they were. Called by the
// executable once the persistent data folder is set, before anything writes;
// returns the whole count. Throws Engine::IOException when a folder cannot be read.
Engine::TemporaryFiles::Swept SweepInterruptedWrites();

// The start-up methods of the client, called once by the executable after the
// engine runtime is made and before the first scene load is asked for: the log
// switch and the installer of the app-wide locator. (The tutorial and
// purchasing locators join here when their features land.) Each of them does
// nothing harmful when called again.
void RunBeforeFirstScene();

} // namespace App::Startup
