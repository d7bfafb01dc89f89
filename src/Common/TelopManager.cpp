/*
 * Builds the ticker's template and drives the text across its window. SetTelopData only stores the
 * data; OpenTelop reads it later, places the text at its start position and sets _isMoveText. From
 * then on Update shifts the text each frame until it has left on the left side, then calls
 * CloseTelop. The stored data survives closing, so the same message can be opened again.
 */
#include "src/Common/TelopManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Quarn::Common {

namespace {

// Above the dialogs and the transition cover, below the dialogs shown over it.
constexpr int kTelopSortingOrder = 250;
constexpr float kWindowHeight = 40.0f;

} // namespace

void TelopManager::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        const auto canvas = root->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(kTelopSortingOrder);
        const auto windowObject = Engine::GameObject::Create<Engine::RectTransform>("TelopWindow", root->transform());
        const auto window = windowObject->GetComponent<Engine::RectTransform>();
        // The anchors span the full width, so a size delta of 0 in x means exactly as wide as the
        // canvas; the pivot on the top edge lets the 40 units hang down from it.
        window->SetAnchorMin({0.0f, 1.0f});
        window->SetAnchorMax({1.0f, 1.0f});
        window->SetPivot({0.5f, 1.0f});
        window->SetSizeDelta({0.0f, kWindowHeight});
        const auto shade = windowObject->AddComponent<Engine::Image>();
        shade->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
        shade->SetRaycastTarget(false);
        const auto textObject = Engine::GameObject::Create<Engine::RectTransform>("TelopText", window);
        const auto textRect = textObject->GetComponent<Engine::RectTransform>();
        // Anchor and pivot both sit on the left, so the anchored x is the distance of the text's
        // left edge from the window's left edge. The end test in Update depends on this.
        textRect->SetAnchorMin({0.0f, 0.5f});
        textRect->SetAnchorMax({0.0f, 0.5f});
        textRect->SetPivot({0.0f, 0.5f});
        textRect->SetSizeDelta({600.0f, kWindowHeight});
        const auto text = textObject->AddComponent<Engine::Text>();
        text->SetFontSize(24);
        text->SetRaycastTarget(false);
        const auto manager = root->AddComponent<TelopManager>();
        manager->SetTelopWindow(windowObject);
        manager->SetTelopText(text);
    });
}

void TelopManager::Awake() {
    if (!KeepOnlyInstance()) return;
    if (_telopWindow) _telopWindow->SetActive(false);
    if (_telopText) _telopText->SetText("");
}

void TelopManager::SetTelopData(const ApiBase::Response::JsonResponseBaseTelopData* data) {
    if (data) {
        // Stores a copy, so the caller's object need not outlive the call.
        _telopData = *data;
    } else {
        _telopData.reset();
    }
}

void TelopManager::OpenTelop() {
    // Each level is tested before the next is read, which is what makes the dereference below
    // valid.
    const bool hasMessage = _telopData && _telopData->Maintenance && _telopData->Maintenance->Message;
    if (!hasMessage || Engine::SceneManager::GetActiveScene().name() == BattleSceneName || !_telopText) {
        CloseTelop();
        return;
    }
    _telopText->SetText(*_telopData->Maintenance->Message);
    if (_telopWindow) _telopWindow->SetActive(true);
    // Also restarts a text that is already running from the right.
    _telopText->rectTransform()->SetAnchoredPosition({InitTextPos.x, InitTextPos.y});
    _isMoveText = true;
}

void TelopManager::CloseTelop() {
    _isMoveText = false;
    if (_telopWindow) _telopWindow->SetActive(false);
}

void TelopManager::Update() {
    if (!_isMoveText || !_telopText) return;
    const auto rect = _telopText->rectTransform();
    Engine::Vector2 position = rect->anchoredPosition();
    // With the template's width of 600 the text runs from 1136 to -600, 1736 units or about 17.4
    // seconds. TextMoveSpeed is negative, so adding it moves left.
    if (position.x > -rect->sizeDelta().x) {
        position.x += TextMoveSpeed * Engine::Time::DeltaTime();
        rect->SetAnchoredPosition(position);
    } else {
        CloseTelop();
    }
}

} // namespace Quarn::Common
