#pragma once
// The object templates of the download panel, "Templates/Common/Modal/ModalDownloadTips"
// (the tips title, the pages in a page-snapping scroll view with its arrows,
// the progress gauge and texts, the start button), and of one tips page,
// "Templates/Common/Modal/TipsPage", which the panel's page template is an
// instance of.

namespace Quarn::Common::Modal {

// Registers both templates; one already registered is left as it is.
void RegisterTipsDialogTemplates();

} // namespace Quarn::Common::Modal
