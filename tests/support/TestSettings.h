#pragma once
// The build's settings as tests need them, and JSON texts measured without
// compiling a JSON library into every test file.

#include "src/App/Settings/Settings.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace TestSupport {

// The build's settings file (resources/settings) with some settings replaced
// (or added).
App::Settings BuildSettingsWith(const std::map<std::string, std::string>& replaced);

// The number of elements of a JSON array (or members of an object); throws for
// a text that is not JSON.
std::size_t JsonSize(std::string_view text);

} // namespace TestSupport
