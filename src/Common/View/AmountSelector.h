#pragma once
// A number between a plus and a minus button that reports +1 or −1 per click
// (m_onePlus, m_oneMinus) and, with the long touch, again and again while a
// button is held. It keeps no value of its own: the owner's callback changes
// its value, applies its limits and shows it with SetAmountView.
//
// Init removes the click listeners that code added to the buttons before
// adding its own, so calling it again leaves one per button; the template's
// listeners stay. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

class AmountSelector : public Engine::Component {
public:
    Engine::Handle<Engine::Text> AmountText;
    Engine::Handle<Engine::Button> plusButton;
    Engine::Handle<Engine::Button> minusButton;
    std::function<void(int)> _longAction;
    int m_onePlus = 1;
    int m_oneMinus = -1;
    std::string m_amountFormat = "{0}";

    void Init(std::function<void(int)> updateAct, int defaultAmount, const std::string& amountFormat, bool isLong);
    // The empty text stands for "{0}".
    void SetFormat(const std::string& amountFormat);
    // The format filled with the amount in digits grouped by thousands.
    void SetAmountView(int amount);
    // Wires each button's long press (added when missing, its listeners
    // dropped) to LongDown with the button's step.
    void SetupLongTouch();
    void LongDown(int count);
};
