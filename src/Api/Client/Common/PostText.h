#pragma once
// How request bodies write their values: integers as plain decimal text (a minus
// sign for negatives, no grouping) and integer lists joined by "," with no spaces
// and no brackets, an empty list as the empty text.

#include <cstdint>
#include <span>
#include <string>

namespace Quarn::Api::Post {

class PostText {
public:
    PostText() = delete;

    static std::string Int(std::int64_t value) { return std::to_string(value); }
    static std::string Join(std::span<const std::int32_t> values);
};

} // namespace Quarn::Api::Post
