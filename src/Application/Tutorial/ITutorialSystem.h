#pragma once
// The guided tutorial, as the rest of the client asks about it. Registered in the
// tutorial locator (Quarn::Application::Tutorial::Locator::Locator).

namespace Quarn::Application::Tutorial {

class ITutorialSystem {
public:
    virtual ~ITutorialSystem() = default;

    // True once the guided tutorial has ended (the server's record says so).
    virtual bool IsEnded() = 0;
    // True while a tutorial step plays: battle time and the battle's opening and
    // ending stand still meanwhile.
    virtual bool IsPlaying() = 0;
};

} // namespace Quarn::Application::Tutorial
