#pragma once
// The tree behind App::JsonValue, for .cpp files only: this header pulls in
// nlohmann-json, which public headers never include.

#include "src/Data/Master/Base/JsonValue.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

struct App::JsonValue::Node {
    nlohmann::json json;
};

namespace App::JsonAccess {

// Takes the tree over (moved, not copied).
inline JsonValue Make(nlohmann::json&& json) {
    return JsonValue(std::make_shared<const JsonValue::Node>(JsonValue::Node{std::move(json)}));
}

// The tree of a value; null when it has none.
inline const nlohmann::json* Get(const JsonValue& value) noexcept {
    const JsonValue::Node* node = value.GetNode();
    return node != nullptr ? &node->json : nullptr;
}

} // namespace App::JsonAccess
