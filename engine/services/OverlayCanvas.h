#pragma once
// What puts the immediate-mode overlay and the toasts on the frames that are
// drawn: a hook at the start of every frame the renderer draws records the
// overlay (ImmediateGui::RecordFrame) and shows its items, and the toast due
// at that moment of real time (Toast::Showing), on interface objects under a
// screen-space overlay canvas of the highest sorting order, so that they come
// over everything else.
//
// - a box: a dark, half-transparent rounded rectangle, its text (if any) at
//   the top centre;
// - a label: white text of kLabelFontSize from its rectangle's upper-left
//   corner, one line every ImmediateGui::kLineHeight pixels, running past the
//   rectangle rather than being cut;
// - the toast: a dark rounded box of white text near the bottom centre.
// None of them takes pointer hits.
//
// The objects are made on the first frame with something to show, in the live
// runtime, kept across scene loads and reused from frame to frame (those not
// needed are switched off); they end with the runtime, and the next runtime
// gets its own. Frames drawn without a runtime show neither the overlay nor
// toasts, and its drawers do not run. Where no frame is drawn (headless)
// nothing of this runs.
//
// ImmediateGui::AddDrawer and Toast::Show attach the hook; Attach does it for
// anyone else. Process-wide state (reset between tests), main thread only.

#include <limits>

namespace Engine {

class OverlayCanvas final {
public:
    // The overlay canvas's sorting order: above every other.
    static constexpr int kSortingOrder = std::numeric_limits<int>::max();
    // The font size of the labels, whose lines are ImmediateGui::kLineHeight apart.
    static constexpr int kLabelFontSize = 12;
    // The name of the overlay canvas's game object.
    static constexpr const char* kObjectName = "Overlay";

    OverlayCanvas() = delete;

    // Draws the overlay and the toasts with every frame from now on; calling
    // again does nothing.
    static void Attach();
};

} // namespace Engine
