/*
 * Replaces the tabs' default tint with a cover object and a label colour. Start hands
 * OnFilterTabSelectChange to the tabs through the group, and from then on each ChangeSelected call
 * ends up there. The other methods forward to the group and do nothing, or return 0, without one.
 */
#include "src/Common/UI/TabImagesGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Common::UI {

void TabImagesGroup::Awake() {
    if (!tabGroup) {
        tabGroup = gameObject()->GetComponent<TabGroup>();
    }
}

void TabImagesGroup::Start() {
    if (!tabGroup) {
        return;
    }
    // Done in Start rather than Awake because the callback reaches only tabs the group has already
    // collected in its own Awake.
    tabGroup->SetSelectChangeEvent([this](Tab& tab) { OnFilterTabSelectChange(tab); });
    // Forced, since OnTabChanged would ignore the current key and the covers and labels would not
    // be updated.
    tabGroup->ForceTabChanged(tabGroup->NowSelectId());
}

void TabImagesGroup::SetButtonEvent(std::function<void(int)> callback) {
    if (tabGroup) {
        tabGroup->SetButtonEvent(std::move(callback));
    }
}

void TabImagesGroup::ForceTabChanged(int key) {
    if (tabGroup) {
        tabGroup->ForceTabChanged(key);
    }
}

int TabImagesGroup::NowSelectId() const { return tabGroup ? tabGroup->NowSelectId() : 0; }

void TabImagesGroup::OnFilterTabSelectChange(Tab& tab) {
    if (const auto button = tab.TabButton(); button && button->transform()->childCount() > 0) {
        button->transform()->GetChild(0)->gameObject()->SetActive(!tab.IsSelected);
    }
    if (const auto label = tab.GetComponentInChildren<Engine::Text>()) {
        label->SetColor(tab.IsSelected ? onTextColor : offTextColor);
    }
}

} // namespace Common::UI
