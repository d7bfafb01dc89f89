/*
 * Hands the text to the engine's toast service on Android and returns before touching it on other
 * platforms.
 */
#include "src/App/Android/ShowToastVeldeAndroid.h"

#include "engine/services/Application.h"
#include "engine/services/Toast.h"

namespace Quarn::Application::Android {

void ShowToastVeldeAndroid::ShowToast(std::string_view text) {
    if (Engine::Application::Platform() != Engine::RuntimePlatform::Android) return;
    Engine::Toast::Show(text);
}

} // namespace Quarn::Application::Android
