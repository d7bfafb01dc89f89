#pragma once
// The three dots after the loading text.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class LoadingTextDot final : public CompositionOf<LoadingTextDot> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
