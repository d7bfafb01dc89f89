/*
 * Builds the notice's template in code and runs its timed hiding. Both ways of showing share
 * SetText and Hide but keep their timers apart. Show ties each timer to the component, so every
 * call's timer runs out on its own. ShowReActive keeps its timer in _disposable, where the next
 * call finds it and cancels it.
 */
#include "src/Common/View/LineInfomation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::Common::View {

namespace {

constexpr float kBandHeight = 64.0f;
constexpr int kFontSize = 28;

} // namespace

void LineInfomation::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto band = root->AddComponent<Engine::RectTransform>();
        // The x anchors span the parent, so a width delta of 0 gives the parent's full width; the
        // y anchors meet in the middle, so kBandHeight is the band's actual height.
        band->SetAnchorMin({0.0f, 0.5f});
        band->SetAnchorMax({1.0f, 0.5f});
        band->SetSizeDelta({0.0f, kBandHeight});
        const auto shade = root->AddComponent<Engine::Image>();
        shade->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
        shade->SetRaycastTarget(false);
        const auto textObject = Engine::GameObject::Create<Engine::RectTransform>("Text", root->transform());
        const auto textRect = Engine::HandleCast<Engine::RectTransform>(textObject->transform());
        textRect->SetAnchorMin({0.0f, 0.0f});
        textRect->SetAnchorMax({1.0f, 1.0f});
        textRect->SetSizeDelta({0.0f, 0.0f});
        const auto text = textObject->AddComponent<Engine::Text>();
        text->SetFontSize(kFontSize);
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetRaycastTarget(false);
        // The component is added last, when the text it has to point to exists.
        root->AddComponent<LineInfomation>()->_text = text;
    });
}

void LineInfomation::SetText(const std::string& iText) {
    if (_text) _text->SetText(iText);
}

void LineInfomation::Hide() { gameObject()->SetActive(false); }

void LineInfomation::Show(const std::string& iText) {
    SetText(iText);
    // The callback holds a handle instead of a bare pointer, so it can tell whether the notice
    // still exists when the timer fires.
    const Engine::Handle<LineInfomation> self(this);
    Rx::Observable<>::Timer(ShowSeconds)
        .Subscribe([self](long) {
            if (self) self->Hide();
        })
        .AddTo(*this);
}

void LineInfomation::ShowReActive(const std::string& iText) {
    gameObject()->SetActive(true);
    // Without this, calls at 0 s and 1.5 s would hide the second text at 2 s instead of 3.5 s.
    _disposable.Dispose();
    SetText(iText);
    const Engine::Handle<LineInfomation> self(this);
    _disposable = Rx::Observable<>::Timer(ShowSeconds).Subscribe([self](long) {
        if (self) self->Hide();
    });
}

} // namespace Quarn::Presentation::Common::View
