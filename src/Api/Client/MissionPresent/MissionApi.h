#pragma once
// The missions screen's client: the normal and event mission lists, and
// receiving a mission's reward. The connector has applied the answer's
// user-data delta before the answer arrives here, so wallets and items are
// current.
//
// Each operation hands the answer to onSucceed (nullptr when it is of another
// class; nothing when onSucceed is empty). There are no failure functions: every
// failure is the connector's to show. Two receives of one kind queued at once
// share an address, and the second is dropped by the connector. Stateless.
// Main thread only.

#include "src/Api/Client/MissionPresent/MissionApiResponse.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quarn::Api::Connector {

class MissionApi {
public:
    template <class T>
    using Succeeded = std::function<void(std::shared_ptr<const T>)>;

    // "Mission/Normal", GET.
    void RequestMissionNormal(Succeeded<Response::MissionApiResponse> onSucceed);
    // "Mission/Event", GET.
    void RequestMissionEvent(Succeeded<Response::MissionEventApiResponse> onSucceed);
    // "Mission/Receive/Normal", POST "MissionId".
    void RequestMissionReceiveNormal(std::int32_t missionId,
                                     Succeeded<Response::MissionReceiveNormalApiResponse> onSucceed);
    // "Mission/Receive/Daily", POST "MissionId".
    void RequestMissionReceiveDaily(std::int32_t missionId,
                                    Succeeded<Response::MissionReceiveDailyApiResponse> onSucceed);
    // "Mission/Receive/Event", POST "MissionId".
    void RequestMissionReceiveEvent(std::int32_t missionId,
                                    Succeeded<Response::MissionReceiveEventApiResponse> onSucceed);
    // "Mission/Receive/EventDaily", POST "MissionId".
    void RequestMissionReceiveEventDaily(std::int32_t missionId,
                                         Succeeded<Response::MissionReceiveEventDailyApiResponse> onSucceed);
};

} // namespace Quarn::Api::Connector
