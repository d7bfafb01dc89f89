/*
 * Sends the bastion level-up body, with the caller's two actions wrapped as connector callbacks.
 */
#include "src/Api/Client/Unit/BastionApi.h"

#include "src/Api/Client/Unit/GrowthCallbacks.h"

#include <utility>

namespace Quarn::Api {

void BastionApi::ExecuteLevelUp(const Post::IBastionLevelUpPost& iPost, std::function<void()> iSucceedAction,
                                std::function<void()> iFailedAction) {
    // NeedApiConnect() is not consulted here; a caller that skips it can send a form without
    // fields.
    GrowthCallbacks::Send(UrlDefine::Kind::BastionLevelUp, iPost, GrowthCallbacks::Succeeded(std::move(iSucceedAction)),
                          GrowthCallbacks::NotHandled(std::move(iFailedAction)));
}

} // namespace Quarn::Api
