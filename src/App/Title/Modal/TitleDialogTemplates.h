#pragma once
// The object templates of the title dialogs ("Templates/Title/Modal/<class>"),
// our own look built from the dialogs' shared template parts. Registering
// twice does nothing.

namespace Quarn::Presentation::Title::Modal {

void RegisterTitleDialogTemplates();

} // namespace Quarn::Presentation::Title::Modal
