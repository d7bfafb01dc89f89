/*
 * Feeds engine log messages into a text view. The listener added in Awake runs on the thread that
 * logs, so it touches the view directly on the main thread and otherwise posts the work there;
 * OnDestroy removes it.
 */
#include "src/App/Diagnostics/TextErrorLog.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

#include <string>
#include <thread>

void TextErrorLog::Awake() {
    // A handle instead of this, because a posted append may run after the component is gone.
    const Engine::Handle<TextErrorLog> self(this);
    const std::thread::id mainThread = std::this_thread::get_id();
    m_Listener = Engine::Log::AddListener([self, mainThread](Engine::LogType, std::string_view message) {
        if (message.empty()) return;
        if (std::this_thread::get_id() == mainThread) {
            if (TextErrorLog* view = self.Get()) view->Append(message);
            return;
        }
        // The message is copied, since its view need not outlive the listener call.
        Engine::Runtime::Post([self, text = std::string(message)] {
            if (TextErrorLog* view = self.Get()) view->Append(text);
        });
    });
}

void TextErrorLog::OnDestroy() {
    if (m_Listener != 0) Engine::Log::RemoveListener(m_Listener);
    m_Listener = 0;
}

void TextErrorLog::Append(std::string_view text) {
    if (Engine::Text* view = m_textUI.Get()) view->SetText(view->text() + std::string(text));
}
