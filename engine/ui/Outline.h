#pragma once
// A shadow drawn four times, moved diagonally by (±x, ±y) of effectDistance,
// beneath its graphic's mesh: an outline. The copies come first in the
// stream, in the order (+x, +y), (+x, −y), (−x, +y), (−x, −y).
// Main thread only.

#include "engine/ui/Shadow.h"

namespace Engine {

class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& mesh) override;
};

} // namespace Engine
