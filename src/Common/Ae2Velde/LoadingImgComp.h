#pragma once
// The loading indicator: the chasing squares and the dots beside the loading text; plays itself.

#include "src/Common/Ae2Velde/Composition.h"

namespace Ae2Velde {

class LoadingImgComp final : public CompositionOf<LoadingImgComp> {
public:
    static const CompositionTable& Table();
};

} // namespace Ae2Velde
