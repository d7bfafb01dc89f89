/*
 * Turns a type_index into readable text with the C++ ABI demangler, or gives the raw name when
 * demangling fails.
 */
#include "src/App/ServiceLocator/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace ServiceLocator {

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must go back through std::free, not delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace ServiceLocator
