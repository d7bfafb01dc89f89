#pragma once
// The object templates of the eight web page dialogs, at
// "Templates/WebView/Modal/" followed by each dialog's class name: a dimmed
// area over the whole canvas that closes the dialog when touched, the window
// with its close button, the web view's rectangle and what else the dialog has
// (the title, the tab bar, the agree and decline buttons).

namespace Quarn::Presentation::WebView::Modal {

// Registers the eight templates; one already registered is left as it is.
void RegisterWebViewDialogTemplates();

} // namespace Quarn::Presentation::WebView::Modal
