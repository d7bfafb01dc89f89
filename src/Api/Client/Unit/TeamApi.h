#pragma once
// Saving a team: team editing saves, clears and renames teams through it. The
// answer is the bare envelope; the saved team arrives in the user-data delta.
// Both actions may be empty; a failure calls the failure action and goes on to
// the connector's dialogs. Stateless; main thread only.

#include "src/Api/Client/Unit/TeamUpdatePost.h"

#include <functional>

namespace Quarn::Api {

class ITeamSaveApi {
public:
    virtual ~ITeamSaveApi() = default;

    // POST "Team/Update".
    virtual void Save(const Post::ITeamUpdatePost& post, std::function<void()> successAction,
                      std::function<void()> failedAction) = 0;
};

class TeamApi final : public ITeamSaveApi {
public:
    void Save(const Post::ITeamUpdatePost& post, std::function<void()> successAction,
              std::function<void()> failedAction) override;
};

} // namespace Quarn::Api
