#pragma once
// A number badge: hidden at 0 and below, and showing at most MAX_COUNT followed
// by a plus sign ("99+").

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class CountBadge : public Engine::Component {
public:
    Engine::Handle<Engine::Text> countText;

    virtual int MAX_COUNT() const { return 99; }

    void OnUpdateBadge(int count);
};

} // namespace Quarn::Presentation::Common::View
