#pragma once
// The profile update: the player's name and favourite unit. Both profile dialogs
// send the whole profile (the changed value with the current other one). The
// answer is the bare envelope; the changed profile arrives in the user-data
// delta, applied before onSucceed runs. Every failure is left to the connector.
//
// Stateless; main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace Quarn::Api::Connector {

class ProfileApi {
public:
    // POST "Profile/Update" with "Name", "FavoriteUnitId" and "Comment" (always
    // empty). After onSucceed the favourite-unit report goes to the analytics,
    // also when only the name changed.
    void RequestProfileUpdate(const std::string& playerName, std::int32_t favoriteUnitId,
                              std::function<void()> onSucceed);
};

} // namespace Quarn::Api::Connector
