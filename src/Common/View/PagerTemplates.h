#pragma once
// The object templates of the pagers: one page dot, "Templates/Common/View/PagerDot"
// (an image), and the arrow pager, "Templates/Common/View/ArrowPager" (the two
// arrows on either side of "current / last").

namespace Quarn::Presentation::Common::View {

inline constexpr const char* PagerDotTemplatePath = "Templates/Common/View/PagerDot";
inline constexpr const char* ArrowPagerTemplatePath = "Templates/Common/View/ArrowPager";

// Registers both templates; one already registered is left as it is.
void RegisterPagerTemplates();

} // namespace Quarn::Presentation::Common::View
