#pragma once
// A one-line notice that hides itself 2 s after it was shown.
//
// Show sets the text and hides the notice's object 2 s later; it neither shows
// the object nor cancels an earlier timer. ShowReActive shows the object, cancels
// the pending timer of an earlier ShowReActive and hides it 2 s after this call.
// The timers run on game time and end with the component. Screens instantiate
// the notice from its template (TemplatePath) under their own dialog.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Disposable.h"

#include <string>
#include <string_view>

namespace Engine {
class Text;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class LineInfomation : public Engine::Component {
public:
    static constexpr std::string_view TemplatePath = "Templates/Common/LineInfomation";
    static constexpr double ShowSeconds = 2.0;

    // The notice's template: a dark band across its parent with the text in
    // the middle; it takes no touches.
    static void RegisterTemplate();

    Engine::Handle<Engine::Text> _text;

    void Show(const std::string& iText);
    void ShowReActive(const std::string& iText);

private:
    void SetText(const std::string& iText);
    void Hide();

    Rx::Disposable _disposable;
};

} // namespace Quarn::Presentation::Common::View
