#pragma once
// The drawing caches of the process as a whole, for a collection at a scene
// change: what they keep for reuse that nobody holds any more goes.
//
// Main thread only.

#include <cstddef>

namespace Engine {

class RenderCaches {
public:
    RenderCaches() = delete;

    // Drops the glyph pictures that no text being drawn holds; returns how many
    // went. The next text drawn renders its glyphs again.
    static std::size_t DropUnheld();
};

} // namespace Engine
