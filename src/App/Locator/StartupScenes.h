#pragma once
// What the client puts in place before its first scene loads: the object
// templates the scenes build from, the screen-wide pieces kept across the
// scenes, and the scenes themselves. Called once by the executable (and by the
// tests that start the client as it does), after RunBeforeFirstScene and
// before the title scene is loaded.

namespace App::Startup {

// The sound manager's, the compiled animations', the screen-wide pieces', the
// dialogs' (canvases, system dialogs, tips panel, pagers, page dialogs, title
// dialogs), the one-line notice's, the tap feedback's, the global header's and
// menu's and the settings dialog's templates.
void RegisterTemplates();

// The front camera first (the other canvases draw through it), the fade camera
// and manager, the loading screen, the ticker and the sound manager; then the
// scene transition, so that the first change is reported like every later one.
void MakeScreenWidePieces();

// The title scene and the home scene.
void RegisterScenes();

} // namespace App::Startup
