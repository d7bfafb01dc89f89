/*
 * Switches the badge's object by the count, then writes the capped number if there is a text.
 */
#include "src/Common/View/CountBadge.h"

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Presentation::Common::View {

void CountBadge::OnUpdateBadge(int count) {
    gameObject()->SetActive(count > 0);
    if (!countText) {
        return;
    }
    const int max = MAX_COUNT();
    // With a maximum of 99, 99 shows "99" and 100 shows "99+".
    countText->SetText(count <= max ? std::to_string(count) : Engine::Format("{0}+", max));
}

} // namespace Quarn::Presentation::Common::View
