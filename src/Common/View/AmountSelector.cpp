/*
 * Turns plus and minus buttons, clicked or held, into calls of one callback with a step. The
 * callback gets the step, not a total: nothing here adds it up, so the caller works out the new
 * amount and shows it with SetAmountView. Init must run first to set the format and the listeners,
 * and may run again.
 */
#include "src/Common/View/AmountSelector.h"

#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/Common/Button/LongPressButton.h"

#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AmountSelector::Init(std::function<void(int)> updateAct, int defaultAmount, const std::string& amountFormat,
                          bool isLong) {
    SetFormat(amountFormat);
    // Comes after SetFormat, because the text is built with the stored format.
    SetAmountView(defaultAmount);
    if (plusButton) plusButton->onClick().RemoveAllListeners();
    if (minusButton) minusButton->onClick().RemoveAllListeners();
    // Cleared so that long-press listeners left by an earlier Init do nothing when isLong is now
    // false.
    _longAction = nullptr;
    const Engine::Handle<AmountSelector> self(this);
    if (plusButton) {
        plusButton->onClick().AddListener([self, updateAct] {
            if (self && updateAct) updateAct(self->m_onePlus);
        });
    }
    if (minusButton) {
        minusButton->onClick().AddListener([self, updateAct] {
            if (self && updateAct) updateAct(self->m_oneMinus);
        });
    }
    if (isLong) {
        // Moved only here, after both click listeners have taken their own copies.
        _longAction = std::move(updateAct);
        SetupLongTouch();
    }
}

void AmountSelector::SetFormat(const std::string& amountFormat) {
    m_amountFormat = amountFormat.empty() ? std::string("{0}") : amountFormat;
}

void AmountSelector::SetAmountView(int amount) {
    // The inner call groups the digits and the outer one places the result: 1234 with "x{0}"
    // becomes "x1,234".
    if (AmountText) AmountText->SetText(Engine::Format(m_amountFormat, Engine::Format("{0:#,0}", amount)));
}

void AmountSelector::SetupLongTouch() {
    const Engine::Handle<AmountSelector> self(this);
    const auto wire = [&self](const Engine::Handle<Engine::Button>& button, bool plus) {
        if (!button) return;
        const auto longPress = ExtensionMethodUtil::SafeGetComponent<LongPressButton>(*button->gameObject());
        // Cleared first, or a second Init would make one long press call the callback twice.
        longPress->ClearOnLongPress();
        // Copies the handle, since the listener outlives this function, and reads the step at the
        // time of the press.
        longPress->onLongPress.AddListener([self, plus] {
            if (self) self->LongDown(plus ? self->m_onePlus : self->m_oneMinus);
        });
    };
    wire(plusButton, true);
    wire(minusButton, false);
}

void AmountSelector::LongDown(int count) {
    if (_longAction) _longAction(count);
}
