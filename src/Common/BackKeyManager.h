#pragma once
// The back-key registry and its dispatch (see IBackKeyManager).
//
// For each back-key event: before the guided tutorial has ended, and outside
// the title scene, the key only shows the notice CANT_USE_IN_TUTORIAL_MSG as a
// toast (the tutorial system is asked through the tutorial locator; without
// one, or without a system in it, the tutorial counts as not ended). Otherwise
// the entry of the most important kind that was registered last runs; with no
// entry the key does nothing. An entry whose action is empty swallows the key.
//
// Listens to the event handler from construction to destruction. Main thread
// only.

#include "src/Common/IBackKeyEventHandler.h"
#include "src/Common/IBackKeyManager.h"

#include "engine/rx/Disposable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quarn::Common {

class BackKeyManager final : public IBackKeyManager {
public:
    static constexpr std::string_view CANT_USE_IN_TUTORIAL_MSG = "チュートリアル中は操作出来ません。";

    // An entry, and the handle RegisterAction returns.
    class BackKeyAction final : public IBackKeyAction {
    public:
        BackKeyAction(BackKeyActionType type, Callback action) : m_Type(type), m_Action(std::move(action)) {}
        BackKeyActionType Type() const override { return m_Type; }
        const Callback& Action() const override { return m_Action; }

    private:
        BackKeyActionType m_Type;
        Callback m_Action;
    };

    explicit BackKeyManager(std::shared_ptr<IBackKeyEventHandler> eventHandler);
    ~BackKeyManager() override;

    std::shared_ptr<IBackKeyAction> RegisterAction(BackKeyActionType type, Callback action) override;
    void UnRegisterAction(const std::shared_ptr<IBackKeyAction>& handle) override;

    std::size_t Count() const noexcept { return backKeyActions.size(); }

    // What one back-key event does (the tutorial check, then ExecuteAction).
    void OnBackKey();

private:
    static bool IsBlockedByTutorial();
    void ExecuteAction();

    std::vector<std::shared_ptr<IBackKeyAction>> backKeyActions;
    Rx::Disposable m_Subscription;
};

} // namespace Quarn::Common
