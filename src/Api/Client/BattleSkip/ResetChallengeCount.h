#pragma once
// The challenge reset client: restores the challenge count of a limited stage.
// The server takes the cost and sends the changed challenge rows in the
// user-data delta, applied before the answer arrives here; the answer itself is
// the bare envelope.
//
// On success `successAction` runs, then the reset is reported to analytics with
// the stage's reset count as the updated challenge table has it (0 when the
// stage has no row). On failure `failedAction` runs and the failure is left to
// the connector. Either action may be empty. Stateless. Main thread only.

#include "src/Api/Client/BattleSkip/BattleSkipPost.h"

#include <functional>

namespace Quarn::Api {

class IResetChallengeCountApi {
public:
    using SuccessAction = std::function<void()>;
    using FailedAction = std::function<void()>;

    virtual ~IResetChallengeCountApi() = default;

    // A story stage's reset: "Stage/ResetChallengeCount".
    virtual void ResetChallenge(const Post::IResetChallengeCountPost& post, SuccessAction successAction,
                                FailedAction failedAction) = 0;
};

class ResetChallengeCount final : public IResetChallengeCountApi {
public:
    void ResetChallenge(const Post::IResetChallengeCountPost& post, SuccessAction successAction,
                        FailedAction failedAction) override;
    // The special stages' reset: "Stage/Special/ResetChallengeCount", with the one
    // field "null" = "null" so that it goes out as a POST.
    void ResetSpecialChallenge(SuccessAction successAction, FailedAction failedAction);
};

} // namespace Quarn::Api
