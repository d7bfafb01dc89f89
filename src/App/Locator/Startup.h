#pragma once
// What the client runs before the engine loads the first scene.

namespace App::Startup {

// The start-up methods of the client, called once by the executable after the
// engine runtime is made and before the first scene load is asked for: the log
// switch and the installer of the app-wide locator. (The tutorial and
// purchasing locators join here when their features land.) Each of them does
// nothing harmful when called again.
void RunBeforeFirstScene();

} // namespace App::Startup
