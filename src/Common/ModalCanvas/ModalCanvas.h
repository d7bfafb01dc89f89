#pragma once
// Marks the root of a dialog canvas template; it has no behaviour of its own.

#include "engine/core/Component.h"

namespace Quarn::Common::ModalCanvas {

class ModalCanvas final : public Engine::Component {};

} // namespace Quarn::Common::ModalCanvas
