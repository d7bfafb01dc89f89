#include "engine/rx/Observer.h"

#include "engine/base/Log.h"

#include <stdexcept>

namespace Rx::detail {

void ReportUnhandled(const std::exception_ptr& error) noexcept {
    if (!error) {
        return;
    }
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        } catch (...) {
            Engine::Log::Exception(
                std::runtime_error("unhandled stream error of a type not derived from std::exception"));
        }
    } catch (...) {
        // The log itself failed; there is nowhere left to report to.
    }
}

} // namespace Rx::detail
