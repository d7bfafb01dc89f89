#pragma once
// A parsed JSON value handed between parts of the client (a table download's
// result record, a payload) without their headers knowing the JSON library.
// Immutable and cheap to copy: copies share one tree.
//
// .cpp files make and read the tree through JsonAccess.h; everyone else only
// passes values on, tests them for presence, or parses and prints text.

#include <memory>
#include <string>
#include <string_view>

namespace App {

class JsonValue {
public:
    // The tree; defined in JsonAccess.h.
    struct Node;

    // No value: what an absent object is.
    JsonValue() noexcept = default;
    explicit JsonValue(std::shared_ptr<const Node> node) noexcept : m_Node(std::move(node)) {}

    // The value of a JSON text; no value (and a logged error) when the text is
    // not JSON.
    static JsonValue Parse(std::string_view text);

    // Whether there is a value at all (a JSON null is a value).
    bool HasValue() const noexcept { return m_Node != nullptr; }
    // No value, or the JSON null.
    bool IsNull() const;

    // Compact JSON text of the value ("null" without one). Object members come out
    // sorted by name, not in their original order: for diagnostics and tests,
    // never for files whose member order matters (RecordJson.h writes those).
    std::string ToJson() const;

    const Node* GetNode() const noexcept { return m_Node.get(); }

private:
    std::shared_ptr<const Node> m_Node;
};

} // namespace App
