#pragma once
// A tab bar whose unselected tabs carry a cover (the first child object of
// the tab's button) and whose labels (the first text under each tab) take the
// on or off colour. Set up on its first frame, when it shows the group's
// current selection (calling the group's button callback, when one is set).

#include "src/Common/UI/TabGroup.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"

#include <functional>

namespace Common::UI {

class TabImagesGroup : public Engine::Component {
public:
    // The group; the one on the same object when the template sets none.
    Engine::Handle<TabGroup> tabGroup;
    Engine::Color onTextColor{};
    Engine::Color offTextColor{};

    void SetButtonEvent(std::function<void(int)> callback);
    void ForceTabChanged(int key);
    int NowSelectId() const;
    void OnFilterTabSelectChange(Tab& tab);

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Common::UI
