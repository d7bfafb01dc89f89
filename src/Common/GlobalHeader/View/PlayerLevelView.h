#pragma once
// The header's level: the player's level, the experience within it over the
// experience the next level needs, and the gauge of the two. Redrawn when the
// total experience changes (the level is read then).

#include "src/Common/View/Gauge.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::GlobalHeader::View {

class PlayerLevelView : public Engine::Component {
public:
    Engine::Handle<Engine::Text> levelText;
    Engine::Handle<Engine::Text> expText;
    Engine::Handle<Quarn::Presentation::Common::View::Gauge> expGauge;

    void UpdateLevelInformation();

protected:
    void Start() override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
