#pragma once
// The modal system: every dialog of the client is opened here. Open makes the
// dialog from its parameters' object template, puts it last under its layer's
// canvas panel (so it is drawn over that layer's earlier dialogs), hands it the
// parameters and starts its opening animation; the dialog stays listed until it
// has finished closing. The list keeps no dialog alive: each belongs to its
// canvas and goes with its own closing or with Clear.
//
// Registered app-wide (App::Locator) under IModalSystem, IClearable and
// IObservable; it finds the canvases through the IModalCanvasLayer registered
// there before it, on every Open.
//
// Main thread only.

#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/IObservable.h"

#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace Quarn::Common::Modal {

class ModalSystem final : public IModalSystem, public IClearable, public IObservable {
public:
    ModalSystem();

    // The class-typed forms (Exists<T>, GetModal<T>) stay reachable on the concrete system.
    using IModalSystem::Exists;
    using IModalSystem::GetModal;

    // Throws Engine::ArgumentNullException for null parameters,
    // Engine::InvalidOperationException when the template path names no
    // template or the template's root has no dialog component (nothing is
    // listed and no sound plays), and what the canvas layer throws.
    void Open(std::shared_ptr<Parameters> parameters, bool iIsSe = true) override;
    bool Exists(const std::type_info& type) override;
    bool Any() override;
    Engine::Handle<ModalBase> GetModal(const std::type_info& type) override;
    // Destroys every listed dialog at once: no animation, no sound, no OnClosed.
    void Clear() override;
    Rx::Observable<Rx::Unit> OnOpen() override { return openSubject; }
    Rx::Observable<Rx::Unit> OnClose() override { return closeSubject; }

private:
    using ModalList = std::vector<Engine::Handle<ModalBase>>;

    Rx::Subject<Rx::Unit> openSubject;
    Rx::Subject<Rx::Unit> closeSubject;
    // Shared with the dialogs' closing subscriptions, which outlive nothing
    // they reach: a dialog closing after the system has gone finds no list.
    std::shared_ptr<ModalList> modals;
};

} // namespace Quarn::Common::Modal
