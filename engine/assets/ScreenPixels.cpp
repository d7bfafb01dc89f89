/*
 * Keeps one process-wide view that Publish replaces whole and Current hands back by value, without
 * copying any pixels.
 */
#include "engine/assets/ScreenPixels.h"

#include "engine/base/ProcessState.h"

namespace Engine {

namespace {

ProcessGlobal<ScreenPixelView> s_screenPixels{"ScreenPixels"};

} // namespace

void ScreenPixels::Publish(ScreenPixelView view) { s_screenPixels.Get() = view; }

ScreenPixelView ScreenPixels::Current() { return s_screenPixels.Get(); }

} // namespace Engine
