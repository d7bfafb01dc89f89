#pragma once
// One page of the tips area: its picture. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class Tips : public Engine::Component {
public:
    // What the template sets.
    Engine::Handle<Engine::Image> _tips;

    void Initialize(std::shared_ptr<Engine::Sprite> sprite);
};

} // namespace Quarn::Presentation::Common::View
