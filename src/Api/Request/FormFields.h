#pragma once
// The fields of one request: names and their text values, kept in the order they
// were added, each name once. A GET sends them as its query, a POST as its
// URL-encoded form, both in this order.

#include "engine/net/WebRequest.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Quarn::Api {

class FormFields {
public:
    FormFields() = default;
    // Adds the fields in order; a name given twice throws Engine::DuplicateKeyException.
    FormFields(std::initializer_list<std::pair<std::string, std::string>> fields);

    // Appends a field. A name already present throws Engine::DuplicateKeyException,
    // as adding a key twice to a dictionary does.
    void Add(std::string name, std::string value);
    // Sets the value of a field, keeping its place, or appends it when absent.
    void Set(std::string_view name, std::string value);

    // The value of the field, or nullptr.
    const std::string* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }

    std::size_t Count() const { return m_Fields.size(); }
    bool Empty() const { return m_Fields.empty(); }

    // The fields in order, as the web request takes them.
    const Engine::WebFields& Fields() const { return m_Fields; }
    Engine::WebFields::const_iterator begin() const { return m_Fields.begin(); }
    Engine::WebFields::const_iterator end() const { return m_Fields.end(); }

    friend bool operator==(const FormFields&, const FormFields&) = default;

private:
    Engine::WebFields m_Fields;
};

} // namespace Quarn::Api
