/*
 * Joins integers through a span, so an array or a vector can be passed without copying.
 */
#include "src/Api/Client/Common/PostText.h"

namespace Quarn::Api::Post {

std::string PostText::Join(std::span<const std::int32_t> values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

} // namespace Quarn::Api::Post
