/*
 * Gets the inherited alpha afresh from the canvas groups at each call, with nothing cached.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

float CanvasRenderer::GetInheritedAlpha() const { return CanvasGroup::CombinedAlpha(*gameObject()); }

} // namespace Engine
