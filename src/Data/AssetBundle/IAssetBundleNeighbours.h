#pragma once
// What the asset manager and the bundle check ask of components that are not
// services: the scene transition and the application. The app installs the
// implementation that reaches them (AssetManager::SetNeighbours); until one is
// installed those steps are left out with a logged warning.

#include <string>

class IAssetBundleNeighbours {
public:
    virtual ~IAssetBundleNeighbours() = default;

    // Changes to the title scene with the transition's fade and clean-up.
    virtual void LoadTitleScene() = 0;
    // Ends the application.
    virtual void Quit() = 0;
    // The name of the scene the transition is loading, for log lines.
    virtual std::string NextSceneName() = 0;
};
