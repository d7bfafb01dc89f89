#pragma once
// The player's own lending slots: the listing, putting a unit into a slot and
// taking it out. Stateless clients made per use; none takes a failure action
// from its caller and none claims a failure: every failure goes to the
// connector's dialogs. Main thread only.

#include "src/Api/Client/BattleSupport/BattleSupportPost.h"
#include "src/Api/Client/BattleSupport/BattleSupporterApiResponse.h"

#include "engine/core/Routine.h"

#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

// The listing, as a routine the supporter scene's initialisation waits on.
class BattleSupportApi {
public:
    using Succeeded = std::function<void(const std::shared_ptr<Response::BattleSupporterApiResponse>& response)>;

    // GET "BattleSupport" without fields. The routine queues the request at its
    // first step and ends once the request has been answered either way: after
    // iSuccess (when present) for an answer, at once for a failure (whose dialog
    // the connector opens), without iSuccess. It uses nothing of this object, so
    // the client may go before the routine ends.
    Engine::Routine Connect(Succeeded iSuccess);
};

class BattleSupportSetUnitApi {
public:
    using Succeeded = std::function<void(const std::shared_ptr<Response::BattleSupporterApiResponse>& response)>;

    // POST "BattleSupport/SetUnit" with "Slot" and "UnitId".
    void Connect(const Post::BattleSupportSetUnitPost& iPost, Succeeded iSuccess);
};

class BattleSupportUnSetUnitApi {
public:
    using Succeeded = std::function<void(const std::shared_ptr<Response::BattleSupporterUnSetApiResponse>& response)>;

    // POST "BattleSupport/UnSetUnit" with "Slot".
    void Connect(const Post::BattleSupportUnSetUnitPost& iPost, Succeeded iSuccess);
};

} // namespace Quarn::Api::Connector
