#pragma once
// Readable type names for the locators' error messages.

#include <string>
#include <typeindex>

namespace ServiceLocator {

std::string TypeName(std::type_index type);

} // namespace ServiceLocator
