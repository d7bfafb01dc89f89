#pragma once
// A badge that is shown only for a positive count.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Quarn::View {

class BadgeView : public Engine::Component {
public:
    // The badge's text, placed by its template; nothing reads or writes it.
    Engine::Handle<Engine::Text> BadgeText;

    void ShowBadge(int count);
};

} // namespace Quarn::View
