#pragma once
// How the values of request bodies are written as field text.

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Api::Post::PostFieldText {

// An integer as decimal text ("-12").
std::string Decimal(std::int64_t value);

// The integers as decimal text joined by "," with no spaces and no brackets
// ("2,5"); an empty list gives the empty text.
std::string JoinComma(const std::vector<std::int32_t>& values);

} // namespace Quarn::Api::Post::PostFieldText
