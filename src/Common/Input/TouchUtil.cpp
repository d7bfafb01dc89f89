/*
 * Answers touch queries straight from the engine's input and keeps no state of its own beyond a
 * flag that limits one warning. The phase lookup checks its index first, while both position
 * lookups leave that check to the caller.
 */
#include "src/Common/Input/TouchUtil.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"

int TouchUtil::GetTouchCount() { return Engine::Input::touchCount(); }

TouchUtil::TouchInfo TouchUtil::GetTouchInfo(int no) {
    if (no < 0 || no >= Engine::Input::touchCount()) {
        return TouchInfo::None;
    }
    // A plain number cast, so TouchInfo has to keep the engine's phase numbering: a phase of 3
    // comes back as Ended.
    return static_cast<TouchInfo>(static_cast<int>(Engine::Input::GetTouch(no).phase));
}

Engine::Vector2 TouchUtil::GetTouchPosition(int no) { return Engine::Input::GetTouch(no).position; }

Engine::Vector2 TouchUtil::GetTouchWorldPosition(int no) {
    const Engine::Vector2 screen = GetTouchPosition(no);
    const Engine::Handle<Engine::Camera> camera = Engine::Camera::main();
    if (!camera) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Engine::Log::Warning("TouchUtil: no main camera; touch positions stay in screen pixels");
        }
        return screen;
    }
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}
