#pragma once
// The stamina client: refills stamina with the paid currency. The server takes
// the cost and sends the refilled stamina and the day's recharge count in the
// user-data delta, applied before the answer arrives here; the answer itself is
// the bare envelope.
//
// The request carries the one field "post" = "empty" so that it goes out as a
// POST. On success `successAction` runs, then the recovery is reported to
// analytics with the recharge step the updated table holds. On failure
// `failedAction` runs and the failure is left to the connector. Either action
// may be empty. Stateless. Main thread only.

#include <functional>

namespace Quarn::Api {

class IStaminaChargeApi {
public:
    using SuccessAction = std::function<void()>;
    using FailedAction = std::function<void()>;

    virtual ~IStaminaChargeApi() = default;

    // "User/StaminaRecovery".
    virtual void StaminaCharge(SuccessAction successAction, FailedAction failedAction) = 0;
};

class StaminaChargeApi final : public IStaminaChargeApi {
public:
    void StaminaCharge(SuccessAction successAction, FailedAction failedAction) override;
};

} // namespace Quarn::Api
