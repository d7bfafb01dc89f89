/*
 * Writes integers and integer lists as decimal text for request fields.
 */
#include "src/Api/Client/Common/PostFieldText.h"

namespace Quarn::Api::Post::PostFieldText {

std::string Decimal(std::int64_t value) { return std::to_string(value); }

std::string JoinComma(const std::vector<std::int32_t>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The comma goes before each element but the first, so {7} stays "7".
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

} // namespace Quarn::Api::Post::PostFieldText
