#pragma once
// The chasing squares of the loading indicator.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class LoadingSquare final : public CompositionOf<LoadingSquare> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
