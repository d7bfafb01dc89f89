#pragma once
// The maintenance-news ticker: a text that runs once from right to left across
// its window after each scene change while the server announces maintenance.
//
// The request connector stores the ticker data of each answer that carries one
// (SetTelopData) and clears it on the maintenance error codes. OpenTelop, run
// once the screen is uncovered after a scene change, starts the message at
// x 1136 moving left at 100 units a second until its right end has passed the
// window's left edge; without a message, or into the battle scene, it closes
// the ticker instead. The data stays with the instance across scene changes.
//
// The instance is made from its template (TemplatePath, RegisterTemplate),
// which sets the window and the text and keeps itself across scene loads.
//
// Main thread only.

#include "src/Api/Response/JsonResponseBase.h"
#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string_view>

namespace Quarn::Common {

class TelopManager : public SingletonBehaviour<TelopManager> {
public:
    static constexpr std::string_view ClassName = "TelopManager";
    static constexpr std::string_view TemplatePath = "Templates/Common/TelopManager";
    // The scene the ticker never opens into.
    static constexpr std::string_view BattleSceneName = "Battle";
    static constexpr float TextMoveSpeed = -100.0f;
    static constexpr Engine::Vector3 InitTextPos{1136.0f, 0.0f, 0.0f};

    // The ticker's template: a canvas kept across scene loads, above the
    // screens and the transition cover, with the window along the top edge.
    static void RegisterTemplate();

    // Wired by the template.
    void SetTelopWindow(Engine::Handle<Engine::GameObject> window) { _telopWindow = std::move(window); }
    void SetTelopText(Engine::Handle<Engine::Text> text) { _telopText = std::move(text); }

    // The data of the last answer that carried one; nullptr clears it.
    void SetTelopData(const ApiBase::Response::JsonResponseBaseTelopData* data);
    const std::optional<ApiBase::Response::JsonResponseBaseTelopData>& TelopData() const noexcept { return _telopData; }

    void OpenTelop();
    void CloseTelop();
    bool IsMoving() const noexcept { return _isMoveText; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::GameObject> _telopWindow;
    Engine::Handle<Engine::Text> _telopText;
    std::optional<ApiBase::Response::JsonResponseBaseTelopData> _telopData;
    bool _isMoveText = false;
};

} // namespace Quarn::Common
