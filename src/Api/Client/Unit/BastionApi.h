#pragma once
// Bastion training. The training screen builds the body from its four chosen
// levels and sends nothing when the body needs no request (NeedApiConnect); the
// answer is the bare envelope, the new levels arrive in the user-data delta. A
// failure calls the failure action and goes on to the connector's dialogs.
// Stateless; main thread only.

#include "src/Api/Client/Unit/BastionLevelUpPost.h"

#include <functional>

namespace Quarn::Api {

class IBastionApi {
public:
    virtual ~IBastionApi() = default;

    // POST "BastionLevelUp" with the changed levels.
    virtual void ExecuteLevelUp(const Post::IBastionLevelUpPost& iPost, std::function<void()> iSucceedAction,
                                std::function<void()> iFailedAction) = 0;
};

class BastionApi final : public IBastionApi {
public:
    void ExecuteLevelUp(const Post::IBastionLevelUpPost& iPost, std::function<void()> iSucceedAction,
                        std::function<void()> iFailedAction) override;
};

} // namespace Quarn::Api
