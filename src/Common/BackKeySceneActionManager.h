#pragma once
// The back key's action for the current scene (see IBackKeySceneActionManager):
// an entry of kind LoadScene whose action depends on the active scene at the
// time of the press. In the title scene it asks whether to quit the
// application; in the home scene whether to go back to the title; in any other
// scene it goes home at once. The battle scene gets no entry (its pause button
// has one). Each question dialog has its own entry, so the next press answers
// No and closes it.
//
// A second Register without UnRegister keeps the new entry's handle only: the
// earlier entry stays registered.
//
// Main thread only.

#include "src/Common/IBackKeyManager.h"
#include "src/Common/IBackKeySceneActionManager.h"

#include <memory>

namespace Quarn::Common {

class BackKeySceneActionManager final : public IBackKeySceneActionManager {
public:
    void Register() override;
    void UnRegister() override;

    // What the entry does on a press.
    static void SceneAction();

private:
    static std::shared_ptr<IBackKeyManager> Manager();

    std::shared_ptr<IBackKeyAction> backKeyAction;
};

} // namespace Quarn::Common
