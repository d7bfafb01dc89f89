#pragma once
// The countdown to the next stamina point (one every 300 s).

#include "src/Common/GlobalHeader/View/TimeViewBase.h"

namespace Quarn::Presentation::GlobalHeader::View {

class StaminaTimeView : public TimeViewBase {
public:
    float HealInterval() const override;
    std::int64_t LastHealDiffToSecond() const override;
};

} // namespace Quarn::Presentation::GlobalHeader::View
