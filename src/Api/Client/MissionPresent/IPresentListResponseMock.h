#pragma once
// The developer tools' debug answers for the present box, used without a
// server: a page of presents, a page of the history, and the answer of
// receiving presents (the ids joined by ",").

#include "src/Api/Client/MissionPresent/PresentApiResponse.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class IPresentListResponseMock {
public:
    virtual ~IPresentListResponseMock() = default;

    virtual std::shared_ptr<Response::PresentListApiResponse> GetPresentListApiResponse(std::int32_t page) = 0;
    virtual std::shared_ptr<Response::PresentListApiResponse> GetPresentListHistoryApiResponse(std::int32_t page) = 0;
    virtual std::shared_ptr<Response::PresentReceiveApiResponse>
    GetPresentReceiveApiResponse(std::int32_t page, const std::string& ids) = 0;
};

} // namespace Quarn::Api::Connector
