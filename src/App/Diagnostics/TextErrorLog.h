#pragma once
// An on-screen log view: from its wake-up to its destruction every log entry
// with a text is appended to its text view, without a separator. Entries
// logged on the main thread are appended at once; those of other threads in
// the next frame, on the main thread.

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Text;
} // namespace Engine

class TextErrorLog final : public Engine::Component {
public:
    // The text view, set by the template.
    Engine::Handle<Engine::Text> m_textUI;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Append(std::string_view text);

    Engine::Log::ListenerId m_Listener = 0;
};
