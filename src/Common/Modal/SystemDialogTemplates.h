#pragma once
// The object templates of the seven system dialogs, at
// "Templates/Common/Modal/" followed by each dialog's class name: a dimmed
// area over the whole canvas (the outside-touch button, where the dialog has
// one), the window with its title, message and buttons.

namespace Quarn::Common::Modal {

// Registers the seven templates; one already registered is left as it is.
void RegisterSystemDialogTemplates();

} // namespace Quarn::Common::Modal
