/*
 * Keeps request fields in a plain sequence searched from the front, so order is preserved and
 * names compare exactly, case included.
 */
#include "src/Api/Request/FormFields.h"

#include "engine/base/Exceptions.h"

namespace Quarn::Api {

FormFields::FormFields(std::initializer_list<std::pair<std::string, std::string>> fields) {
    m_Fields.reserve(fields.size());
    for (const auto& [name, value] : fields) {
        Add(name, value);
    }
}

void FormFields::Add(std::string name, std::string value) {
    // Checked before anything is moved or appended, so a throw leaves the stored fields as they
    // were.
    if (Contains(name)) {
        throw Engine::DuplicateKeyException("An item with the same key has already been added. Key: " + name);
    }
    m_Fields.emplace_back(std::move(name), std::move(value));
}

void FormFields::Set(std::string_view name, std::string value) {
    for (auto& field : m_Fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    m_Fields.emplace_back(std::string(name), std::move(value));
}

const std::string* FormFields::Find(std::string_view name) const {
    for (const auto& field : m_Fields) {
        // Points into m_Fields; a later Add or appending Set may move the strings, so do not keep
        // it across them.
        if (field.first == name) return &field.second;
    }
    return nullptr;
}

} // namespace Quarn::Api
