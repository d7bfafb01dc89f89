#pragma once
// The title scene's locator: the services of the title call voice, built by
// Installer::Install when the title scene manager wakes and dropped when the
// title scene unloads.
//
// It lives only in a scene whose name contains "Title": made anywhere else it
// logs "Titleシーンのみで有効です。" and disposes itself at once, so the provider
// never finds it; made in a title scene it disposes itself when a scene whose
// name contains "Title" unloads, and outlives the unload of any other scene.
//
// Reloading the title scene while it is the active scene (terms rejected, cache
// cleared, a new user, a finished take-over, a new title image) leaves exactly
// one live title locator: the engine unloads the old scene, which disposes the
// old locator, before the new scene's components wake, so the new title scene
// manager's Install finds none and builds a fresh one before the title call
// plays.
//
//     auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Title::Locator::Locator>();
//     auto call = locator->Resolve<ITitleCall>();
//
// Main thread only.

#include "src/App/ServiceLocator/SceneBoundLocator.h"

#include <string>

namespace Quarn::Application::Title::Locator {

class Locator final : public ServiceLocator::SceneBoundLocator<> {
public:
    Locator();

    class Installer {
    public:
        Installer() = delete;

        // Does nothing while the provider already holds a title locator, so a
        // second call in the same scene leaves one locator with one instance of
        // each service. Otherwise builds the locator and registers, in this
        // order, the title call voices (ITitleCallVoices) and the title call
        // (ITitleCall), which looks the voices up from this locator when it is
        // built. Outside a title scene the locator has disposed itself and
        // nothing is registered.
        static void Install();
        // The same; the argument is not read.
        static void Install(const std::string& json);
    };
};

} // namespace Quarn::Application::Title::Locator
