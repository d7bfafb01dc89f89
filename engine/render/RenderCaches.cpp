/*
 * Forwards the drop to the shared glyph cache and returns its count.
 */
#include "engine/render/RenderCaches.h"

#include "engine/render/detail/GlyphCache.h"

namespace Engine {

std::size_t RenderCaches::DropUnheld() { return Detail::GlyphCache::Instance().DropUnheld(); }

} // namespace Engine
