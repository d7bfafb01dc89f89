#pragma once
// The loading screen's unit introduction: each time the panel becomes active
// it picks a random row of the unit-introduction table and shows the unit's
// cut-in picture, its country, its name and the row's text. The cut-in's
// bundle is kept loaded through the next scene change (the scene transition's
// kept bundles), so the picture stays while the scene is replaced.
//
// Without master data, without rows, or for a row whose unit the unit table
// lacks, the panel hides itself (the loading screen still shows).
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::UI::Loading {

class UnitIntroduction : public Engine::Component {
public:
    Engine::Handle<Engine::Image> unitImage;
    Engine::Handle<Engine::Image> countryImage;
    Engine::Handle<Engine::Text> unitName;
    Engine::Handle<Engine::Text> introduction;

    // The cut-in sprite name of a unit.
    static std::string CutinSpriteName(int unitId);

protected:
    void OnEnable() override;
};

} // namespace Quarn::Common::UI::Loading
