#pragma once
// Shows a short toast, the platform's transient text bubble, from the client's
// code, where a message must appear without a dialog. On Android the toast is
// queued to the platform (Engine::Toast: logged and recorded, and shown for
// two seconds by a window host); on any other platform nothing happens. It
// returns at once. Main thread only.

#include "engine/core/Component.h"

#include <string_view>

namespace Quarn::Application::Android {

class ShowToastVeldeAndroid final : public Engine::Component {
public:
    static void ShowToast(std::string_view text);
};

} // namespace Quarn::Application::Android
