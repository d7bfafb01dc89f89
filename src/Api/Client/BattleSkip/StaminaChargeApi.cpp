/*
 * Queues the refill request and splits its outcome between two callbacks that own the caller's
 * actions by move, so nothing of this object is used after the call returns.
 */
#include "src/Api/Client/BattleSkip/StaminaChargeApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"
#include "src/Data/User/Account/StaminaRecovery.h"

#include <utility>

namespace Quarn::Api {

void StaminaChargeApi::StaminaCharge(SuccessAction successAction, FailedAction failedAction) {
    EndpointRequest::Queue(
        UrlDefine::Kind::StaminaRecovery, FormFields{{"post", "empty"}},
        [successAction = std::move(successAction)](const ResponsePointer&) {
            if (successAction) successAction();
            // Step() is read inside the callback rather than captured when the request is queued,
            // which would report the count from before the refill.
            AnalyticsLogsSender::HealStamina(Domain::User::StaminaRecovery::Instance()->Step());
        },
        EndpointRequest::OncePerFailure([failedAction = std::move(failedAction)](int, const std::string&) {
            if (failedAction) failedAction();
            return false;
        }),
        ApiType::None);
}

} // namespace Quarn::Api
