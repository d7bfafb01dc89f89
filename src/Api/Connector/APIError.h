#pragma once
// A way back to the title screen for any feature that finds its data out of step
// with the server: the data-mismatch message, then a full clear of the request
// queue and the change to the title scene.

#include "engine/core/Component.h"

namespace Quarn::Api {

class APIError final : public Engine::Component {
public:
    // Opens the error message DataMismatchTitle / DataMismatchMessage; when it has
    // closed, clears the connector completely (the retry count too) and changes
    // to the title scene.
    static void ReturnToTitle();
};

} // namespace Quarn::Api
