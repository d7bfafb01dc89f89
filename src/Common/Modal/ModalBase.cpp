/*
 * Drives a dialog from opening to destruction. Open flattens the window and tweens it to full
 * height; Close tweens it flat again, then fires the closed event and destroys the object. Start
 * wires the buttons and the back key in between, and OnDestroy takes the back-key entry out again.
 */
#include "src/Common/Modal/ModalBase.h"

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Sound/SoundManager.h"

#include "engine/anim/Tween.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace Quarn::Common::Modal {

namespace {

void PlayModalSe() { Sound::SoundManager::Instance()->PlaySe(Sound::SE::OpenModal); }

// Gives null both when there is no locator and when the locator throws because it holds no
// manager. Callers then go on without a back key, so a dialog still works where none is
// registered.
std::shared_ptr<IBackKeyManager> BackKeyManager() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<IBackKeyManager>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace

void ModalBase::Initialize(std::shared_ptr<Parameters> parameters) { _Parameters = std::move(parameters); }

void ModalBase::Start() {
    if (_outArea) {
        AddDisposable(_outArea->OnClickAsObservable().Subscribe([this] { OnTouchOutArea(); }));
    }
    if (_close) {
        AddDisposable(_close->OnClickAsObservable().Subscribe([this] { Close(true); }));
    }
    RegisterBackKeyEntry();
    OnStart();
}

void ModalBase::OnDestroy() { UnregisterBackKeyEntry(); }

void ModalBase::RegisterBackKeyEntry() {
    const auto manager = BackKeyManager();
    if (!manager) return;
    // Removed when the dialog is destroyed, so the entry never outlives it.
    m_backKeyAction =
        manager->RegisterAction(BackKeyActionType::CloseModal, [this](const IBackKeyAction&) { OnTouchOutArea(); });
}

void ModalBase::UnregisterBackKeyEntry() {
    if (!m_backKeyAction) return;
    // The manager is looked up again rather than kept, as it may be gone by the time the dialog is
    // destroyed. The entry is dropped either way.
    if (const auto manager = BackKeyManager()) manager->UnRegisterAction(m_backKeyAction);
    m_backKeyAction.reset();
}

void ModalBase::Open(bool iIsSe) {
    PlayOpenAnimation();
    if (iIsSe) PlayModalSe();
}

void ModalBase::PlayOpenAnimation() {
    isDuringOpenAnimation = true;
    if (!_window) {
        Engine::Log::Error("ModalBase: the dialog \"" + gameObject()->name() +
                           "\" has no window to animate; it opens at once.");
        // In this branch OnOpened fires inside Open itself, ahead of the opening sound.
        FinishOpenAnimation();
        isDuringCloseAnimation = false;
        return;
    }
    // Only the height starts at zero. OutBack carries it a little past 1 before it settles there.
    _window->SetLocalScale({1.0f, 0.0f, 1.0f});
    // The tween can outlast the dialog, for example when the dialog is removed in mid-animation,
    // so the callback holds a handle it can test instead of a bare this.
    const Engine::Handle<ModalBase> self(this);
    Engine::Sequence sequence;
    sequence.Append(Engine::Tweens::Scale(_window, Engine::Vector3{1.0f, 1.0f, 1.0f}, AnimationTime)
                        .SetEase(Engine::Ease::OutBack));
    sequence.OnComplete([self] {
        if (self) self->FinishOpenAnimation();
    });
    isDuringCloseAnimation = false;
}

void ModalBase::FinishOpenAnimation() {
    isDuringOpenAnimation = false;
    openedSubject.OnNext();
}

void ModalBase::Close(bool iIsSe) {
    if (isDuringCloseAnimation) return;
    // Both refusals come before the sound, so a refused Close is silent. A dialog without
    // parameters may close.
    if (_Parameters && !_Parameters->CanClose()) return;
    if (iIsSe) PlayModalSe();
    PlayCloseAnimation();
}

void ModalBase::PlayCloseAnimation() {
    if (!_window) {
        // Without its window the dialog could never finish closing: it would stay
        // listed, and keep the back key, for the rest of the run.
        Engine::Log::Error("ModalBase: the dialog \"" + gameObject()->name() +
                           "\" has no window to animate; it closes at once.");
        FinishClosing();
        return;
    }
    // Stays set until FinishClosing, so a second tap or the back key during these 0.2 s neither
    // restarts the tween nor repeats the sound.
    isDuringCloseAnimation = true;
    const Engine::Handle<ModalBase> self(this);
    Engine::Tweens::ScaleY(_window, 0.0f, AnimationTime).SetEase(Engine::Ease::InBack).OnComplete([self] {
        if (self) self->FinishClosing();
    });
}

void ModalBase::FinishClosing() {
    isDuringCloseAnimation = false;
    // The event goes out before the destruction, so listeners run while the dialog's object is
    // still there.
    closedSubject.OnNext();
    Engine::Object::Destroy(gameObject());
}

} // namespace Quarn::Common::Modal
