/*
 * Switches the badge's whole object by the sign of the count.
 */
#include "src/Common/View/BadgeView.h"

#include "engine/core/GameObject.h"

namespace Quarn::View {

void BadgeView::ShowBadge(int count) { gameObject()->SetActive(count > 0); }

} // namespace Quarn::View
