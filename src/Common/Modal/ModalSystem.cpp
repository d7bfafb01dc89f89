/*
 * Builds dialogs from templates and keeps a list of the open ones in the order they were listed.
 * Open loads and places the object, hands over the parameters, lists the dialog and then announces
 * it. Queries read that list, the closing subscription takes a dialog out of it, and Clear empties
 * it in one go.
 */
#include "src/Common/Modal/ModalSystem.h"

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/View/LockScroll.h"
#include "src/Common/ModalCanvas/IModalCanvasLayer.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>
#include <typeindex>

namespace Quarn::Common::Modal {

namespace {

std::shared_ptr<ModalCanvas::IModalCanvasLayer> CanvasLayer() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) throw Engine::InvalidOperationException("ModalSystem: the app-wide locator is not installed");
    return locator->Resolve<ModalCanvas::IModalCanvasLayer>();
}

bool IsExactly(const Engine::Handle<ModalBase>& dialog, const std::type_info& type) {
    // typeid on the dereferenced dialog gives its runtime class, so asking for a base class does
    // not find a subclass. The handle is tested first because an empty one must not be
    // dereferenced.
    return dialog && std::type_index(typeid(*dialog.Get())) == std::type_index(type);
}

} // namespace

ModalSystem::ModalSystem() : modals(std::make_shared<ModalList>()) {}

void ModalSystem::Open(std::shared_ptr<Parameters> parameters, bool iIsSe) {
    if (!parameters) throw Engine::ArgumentNullException("ModalSystem::Open: no parameters");
    const std::string path = parameters->TemplateName();
    const Engine::Template original = Engine::Resources::Load<Engine::GameObject>(path);
    if (!original) {
        throw Engine::InvalidOperationException("ModalSystem: no dialog template at \"" + path + "\"");
    }
    // Without a panel the dialog is created with no parent instead of failing.
    const auto panel = CanvasLayer()->GetCanvasPanel(parameters->CanvasLayer());
    const auto object = Engine::Instantiate(original, panel ? panel->transform() : nullptr);
    const auto dialog = object->GetComponent<ModalBase>();
    // The instance already exists by now, so it is destroyed before the throw; otherwise it would
    // stay under the canvas unlisted.
    if (!dialog) {
        Engine::Object::Destroy(object);
        throw Engine::InvalidOperationException("ModalSystem: the template \"" + path +
                                                "\" has no dialog component on its root");
    }
    const auto transform = object->transform();
    transform->SetAsLastSibling();
    transform->SetLocalScale(Engine::Vector3::One());
    transform->SetPosition(Engine::Vector3::Zero());
    if (const auto rect = object->GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({10.0f, 10.0f});
    }

    // Initialize comes before Open so that texts and callbacks are in place when the opening
    // starts.
    dialog->Initialize(parameters);
    dialog->Open(iIsSe);
    // Listed before the announcement, so a subscriber to OnOpen that calls Any or GetModal already
    // finds this dialog.
    modals->push_back(dialog);
    openSubject.OnNext();
    const std::weak_ptr<ModalList> list = modals;
    const Engine::Handle<ModalBase> closing = dialog;
    // The dialog owns this subscription, and the lambda holds the list weakly, so it does not
    // extend the list's life. Erasing goes by handle, not by index, because other dialogs may have
    // come or gone since.
    dialog->AddDisposable(dialog->OnClosed().Subscribe([list, closing] {
        if (const auto open = list.lock()) std::erase(*open, closing);
    }));
    object->AddComponent<Quarn::Presentation::Modal::View::LockScroll>();
}

bool ModalSystem::Exists(const std::type_info& type) {
    return std::any_of(modals->begin(), modals->end(),
                       [&type](const Engine::Handle<ModalBase>& dialog) { return IsExactly(dialog, type); });
}

bool ModalSystem::Any() { return !modals->empty(); }

Engine::Handle<ModalBase> ModalSystem::GetModal(const std::type_info& type) {
    // Searched from the back: with two dialogs of the same class open, the one listed last is
    // returned.
    for (auto it = modals->rbegin(); it != modals->rend(); ++it) {
        if (IsExactly(*it, type)) return *it;
    }
    return {};
}

void ModalSystem::Clear() {
    // The list is emptied before the first Destroy, so code that runs during the destruction sees
    // no open dialogs, and a change to the list cannot disturb this loop.
    const ModalList cleared = std::exchange(*modals, {});
    for (const auto& dialog : cleared) {
        if (dialog) Engine::Object::Destroy(dialog->gameObject());
    }
}

} // namespace Quarn::Common::Modal
