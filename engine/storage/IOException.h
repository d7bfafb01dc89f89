#pragma once
// A failure of the file system or of a stored file that the caller must hear about:
// no permission, disk full, a path that is a folder where a file was expected, a
// store already held by another process. The message names the path and the cause.

#include "engine/base/Exceptions.h"

#include <string>

namespace Engine {

class IOException : public Exception {
public:
    explicit IOException(const std::string& message) : Exception(message) {}
};

} // namespace Engine
