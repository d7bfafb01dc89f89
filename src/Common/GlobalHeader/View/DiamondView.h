#pragma once
// The header's diamonds: the total of the free and the paid diamonds, redrawn
// when either changes; the plus button opens the currency store on its Normal tab.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::GlobalHeader::View {

class DiamondView : public Engine::Component {
public:
    Engine::Handle<Engine::Text> amountText;
    Engine::Handle<Engine::Button> plusButton;

    // Opens the currency store through the purchasing locator; logs an error
    // when the store is not there.
    void OnTouchPlus();

protected:
    void Start() override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
