#pragma once
// A countdown to the next point of a regenerating value: "回復まで" and the
// minutes and seconds left of the current interval. Its text is the one on its
// own object.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <cstdint>

namespace Quarn::Presentation::GlobalHeader::View {

class TimeViewBase : public Engine::Component {
public:
    Engine::Handle<Engine::Text> _timeText;

    // Seconds between two points.
    virtual float HealInterval() const = 0;
    // Whole seconds since the last point.
    virtual std::int64_t LastHealDiffToSecond() const = 0;
    // Shows "回復まで" and drawTime as minutes and seconds, two digits each.
    virtual void ShowText(float drawTime);

    // Shows the time left of the current interval.
    void UpdateOnceHealTime();

protected:
    void Start() override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
