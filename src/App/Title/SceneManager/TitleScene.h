#pragma once
// The title scene as the engine loads it, and the home scene that follows it:
// their builders, and the object template of the asset manager that the
// title's data loading makes on its first pass.
//
// The title's layout, our own: the title picture over the background strip,
// the start button in the lower middle and the menu button in the upper right,
// "ID:" and "Ver." in the lower corners with the notice line between them, the
// connecting indicator (the Connect composition) above the start button, the
// download panel "WaitingBoard" (hidden until the loading starts), then the
// opening (the TitleFix composition) and the splash over everything until they
// have played.
//
// The home scene is a canvas with its heading for now. Main thread only.

#include <string_view>

namespace Quarn::Application::Title::SceneManager {

class TitleScene final {
public:
    TitleScene() = delete;

    static constexpr std::string_view SceneName = "Title";
    static constexpr std::string_view HomeSceneName = "Home";
    static constexpr const char* AssetManagerTemplatePath = "Templates/Title/AssetManager";
    // The bundle of the title picture, and the picture's name in it.
    static constexpr std::string_view TitlePictureBundle = "sprites/02_update/00_title/title";

    // Registers the templates the scenes use (the title views', the
    // compositions', the tips panel's and the asset manager's), then the
    // "Title" and "Home" scenes. A second call registers them again.
    static void Register();
};

} // namespace Quarn::Application::Title::SceneManager
