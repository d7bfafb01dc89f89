#pragma once
// The back key's action for the current scene, registered in the app-wide
// locator: Register makes the back key perform the scene's default back action,
// UnRegister removes it again. Scene managers register it when their scene
// starts and remove it when they are destroyed.

namespace Quarn::Common {

class IBackKeySceneActionManager {
public:
    virtual ~IBackKeySceneActionManager() = default;
    virtual void Register() = 0;
    virtual void UnRegister() = 0;
};

} // namespace Quarn::Common
