#pragma once
// The registry of back-key entries, registered in the app-wide locator. Dialogs,
// the battle's pause button and the scene managers register an entry while they
// live and unregister it with the handle they got; a key press runs one entry:
// the most recently registered one of the most important kind.
//
//     auto entry = backKeyManager->RegisterAction(BackKeyActionType::CloseModal,
//                                                 [this](const IBackKeyAction&) { OnTouchOutArea(); });
//     ...
//     backKeyManager->UnRegisterAction(entry);

#include <cstdint>
#include <functional>
#include <memory>

namespace Quarn::Common {

// Lower values go first.
enum class BackKeyActionType : std::int32_t {
    CloseModal = 0,
    ShowModal = 1,
    LoadScene = 2,
    AppQuit = 3,
};

class IBackKeyAction {
public:
    virtual ~IBackKeyAction() = default;
    virtual BackKeyActionType Type() const = 0;
    // Runs the entry's action, which is told the entry itself.
    virtual const std::function<void(const IBackKeyAction&)>& Action() const = 0;
};

class IBackKeyManager {
public:
    using Callback = std::function<void(const IBackKeyAction&)>;

    virtual ~IBackKeyManager() = default;
    // The handle to unregister with; null from a manager that registers nothing.
    virtual std::shared_ptr<IBackKeyAction> RegisterAction(BackKeyActionType type, Callback action) = 0;
    // Removes that very entry; a handle that is not registered (or null) is ignored.
    virtual void UnRegisterAction(const std::shared_ptr<IBackKeyAction>& handle) = 0;
};

} // namespace Quarn::Common
