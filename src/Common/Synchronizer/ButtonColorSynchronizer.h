#pragma once
// The renderer colour synchroniser placed on buttons; it behaves as its base.

#include "src/Common/Synchronizer/CanvasRendererColorSynchronizer.h"

class ButtonColorSynchronizer : public CanvasRendererColorSynchronizer {};
