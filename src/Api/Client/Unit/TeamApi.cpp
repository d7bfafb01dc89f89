/*
 * Posts a team body to the team-save endpoint.
 */
#include "src/Api/Client/Unit/TeamApi.h"

#include "src/Api/Client/Unit/GrowthCallbacks.h"

#include <utility>

namespace Quarn::Api {

void TeamApi::Save(const Post::ITeamUpdatePost& post, std::function<void()> successAction,
                   std::function<void()> failedAction) {
    // Send reads the form fields out of the body before it returns, so post need not outlive this
    // call.
    GrowthCallbacks::Send(UrlDefine::Kind::TeamSave, post, GrowthCallbacks::Succeeded(std::move(successAction)),
                          GrowthCallbacks::NotHandled(std::move(failedAction)));
}

} // namespace Quarn::Api
