/*
 * Sends a profile change as one request and, on success, tells the caller before reporting the
 * favourite unit to analytics.
 */
#include "src/Api/Client/Friend/ProfileApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/PostFieldText.h"

#include <utility>

namespace Quarn::Api::Connector {

void ProfileApi::RequestProfileUpdate(const std::string& playerName, std::int32_t favoriteUnitId,
                                      std::function<void()> onSucceed) {
    FormFields fields{{"Name", playerName},
                      {"FavoriteUnitId", Post::PostFieldText::Decimal(favoriteUnitId)},
                      {"Comment", std::string()}};
    // No parser is given, so the URL table's one reads the answer, whose content is ignored here.
    // The unit id is captured by value because the callback outlives this call.
    EndpointRequest::Queue(UrlDefine::Kind::ProfileUpdate, std::move(fields),
                           [favoriteUnitId, onSucceed = std::move(onSucceed)](const ResponsePointer&) {
                               // An empty callback skips only the caller's part; the analytics
                               // report still goes out.
                               if (onSucceed) onSucceed();
                               AnalyticsLogsSender::FavoriteUnit(favoriteUnitId);
                           },
                           {});
}

} // namespace Quarn::Api::Connector
