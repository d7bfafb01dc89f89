#pragma once
// The base of every dialog component, on the root of the dialog's object
// template. The modal system makes the dialog, hands it its parameters
// (Initialize) and opens it; the dialog closes itself with Close(true).
//
// Its life: opening (the window grows from a flat line to full height in 0.2 s;
// OnOpened fires at the end), open, closing (the window flattens again in 0.2 s;
// OnClosed fires at the end, just before the dialog's object is destroyed). A
// dialog removed at once by IClearable::Clear never fires OnClosed.
//
// Callers that need to act when a dialog closes (resume, resend, change scene)
// find the dialog right after opening it (IModalSystem::GetModal) and subscribe:
//
//     modalSystem->Open(std::make_shared<ModalErrorMessage::Parameters>(title, text));
//     modalSystem->GetModal<ModalErrorMessage>()->OnClosed().Subscribe([] { ... });
//
// The template sets the window (the part the animations scale) and, when the
// dialog has them, the button covering the dimmed area outside the window and
// the close button. From its first frame a click outside the window runs
// OnTouchOutArea (so does the back key), a click on the close button Close(true).
//
// Main thread only.

#include "src/Common/IBackKeyManager.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Button.h"

#include <memory>

namespace Quarn::Common::Modal {

class ModalBase : public Engine::Component {
public:
    // Seconds of the opening and of the closing animation.
    static constexpr float AnimationTime = 0.2f;

    Rx::Observable<Rx::Unit> OnOpened() const { return openedSubject; }
    Rx::Observable<Rx::Unit> OnClosed() const { return closedSubject; }
    bool IsDuringOpenAnimation() const noexcept { return isDuringOpenAnimation; }
    bool IsDuringCloseAnimation() const noexcept { return isDuringCloseAnimation; }

    // What the template wires.
    void SetOutArea(Engine::Handle<Engine::Button> button) { _outArea = std::move(button); }
    void SetCloseButton(Engine::Handle<Engine::Button> button) { _close = std::move(button); }
    void SetWindow(Engine::Handle<Engine::Transform> window) { _window = std::move(window); }
    const Engine::Handle<Engine::Transform>& window() const noexcept { return _window; }

    // Stores the parameters; each dialog replaces it to check their type, keep
    // them and fill its views.
    virtual void Initialize(std::shared_ptr<Parameters> parameters);

    // Starts the opening animation, then plays the dialog sound when iIsSe.
    // Called by the modal system.
    void Open(bool iIsSe);
    // Starts the closing animation, with the dialog sound when iIsSe. Ignored
    // while closing and when the parameters refuse (CanClose). A dialog whose
    // template lacks its window cannot animate: it logs the fault and ends at
    // once (OnClosed, then its object is destroyed).
    void Close(bool iIsSe);

    // What a touch outside the window, or the back key, does: nothing here;
    // most dialogs close themselves.
    virtual void OnTouchOutArea() {}

protected:
    ModalBase() = default;

    // The start-up wiring, on the dialog's first frame: the outside area and
    // the close button, the back-key entry, then OnStart. A dialog that
    // replaces it gets none of them.
    void Start() override;
    void OnDestroy() override;
    // Run at the end of the start-up wiring.
    virtual void OnStart() {}

    const std::shared_ptr<Parameters>& parameters() const noexcept { return _Parameters; }

    Engine::Handle<Engine::Button> _outArea;
    Engine::Handle<Engine::Button> _close;
    Engine::Handle<Engine::Transform> _window;
    // Fed once when the opening animation has ended.
    Rx::Subject<Rx::Unit> openedSubject;
    // Fed once by the dialog when its closing has finished.
    Rx::Subject<Rx::Unit> closedSubject;
    std::shared_ptr<Parameters> _Parameters;

private:
    void PlayOpenAnimation();
    void FinishOpenAnimation();
    void PlayCloseAnimation();
    void FinishClosing();
    // The back-key entry of the dialog (an entry of kind CloseModal running
    // OnTouchOutArea), kept from the start-up wiring to the dialog's end;
    // none while the app-wide locator has no back-key manager.
    void RegisterBackKeyEntry();
    void UnregisterBackKeyEntry();

    bool isDuringOpenAnimation = false;
    bool isDuringCloseAnimation = false;
    std::shared_ptr<IBackKeyAction> m_backKeyAction;
};

} // namespace Quarn::Common::Modal
