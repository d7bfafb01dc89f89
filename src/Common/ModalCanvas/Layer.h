#pragma once
// The canvas a dialog is placed on. Each layer is a canvas of its own, drawn in a
// fixed order: error and maintenance dialogs on Error, dialogs that must stay
// over the screen transition on OverTransition, dialogs holding a web page on
// Webview, all others on Normal.

namespace Quarn::Common::ModalCanvas {

enum class Layer : int {
    Normal = 0,
    OverTransition = 1,
    Error = 2,
    Webview = 3,
};

} // namespace Quarn::Common::ModalCanvas
