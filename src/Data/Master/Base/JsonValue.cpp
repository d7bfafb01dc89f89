/*
 * Parses JSON text into a shared read-only tree and prints it back; a text that fails to parse is
 * logged and yields the valueless state, which IsNull and ToJson treat like a JSON null.
 */
#include "src/Data/Master/Base/JsonValue.h"

#include "src/Data/Master/Base/JsonAccess.h"

#include "engine/base/Log.h"

namespace App {

JsonValue JsonValue::Parse(std::string_view text) {
    nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Engine::Log::Error("JSON text could not be read (" + std::to_string(text.size()) + " bytes)");
        return {};
    }
    return JsonAccess::Make(std::move(json));
}

bool JsonValue::IsNull() const { return m_Node == nullptr || m_Node->json.is_null(); }

std::string JsonValue::ToJson() const {
    if (m_Node == nullptr) {
        return "null";
    }
    // With the replace handler a string holding invalid UTF-8 still prints, where the default
    // handler would throw.
    return m_Node->json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace App
