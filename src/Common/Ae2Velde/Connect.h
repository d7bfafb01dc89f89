#pragma once
// The connecting indicator: the gauge icon hops once with squash and stretch, then rests; plays itself.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class Connect final : public CompositionOf<Connect> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
