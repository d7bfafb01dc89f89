/*
 * Sends the six unit growth requests, each as a single Send call with a URL kind, the caller's
 * post body, a success callback and a failure callback. The growth itself is not applied here: by
 * the time a success callback runs, the unit table already holds the server's result. Rank, rarity
 * and exchange successes also write analytics reports, and the last two read the unit back from
 * that table. No state is kept between calls, so whatever a report needs travels inside its
 * callback.
 */
#include "src/Api/Client/Unit/UnitApiConnector.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Unit/GrowthCallbacks.h"
#include "src/Data/User/Unit/UnitList.h"

#include <utility>

namespace Quarn::Api::Connector {

namespace {

using GrowthCallbacks::Send;

// The owned unit as the delta left it; none when the answer did not deliver it.
std::shared_ptr<const Domain::User::Unit> OwnedUnit(std::int32_t unitId) {
    return Domain::User::UnitList::Instance()->GetUnit(unitId);
}

} // namespace

void UnitApiConnector::RankUp(const Post::IUnitRankUpPost& post, Action successAction, Action failedAction) {
    // Both numbers are copied out now because the report runs after the answer, when the caller's
    // post may no longer exist; capturing the reference would leave it dangling.
    const std::int32_t unitId = post.UnitId();
    const std::int32_t rank = post.Rank();
    Send(UrlDefine::Kind::UnitRankUp, post,
         GrowthCallbacks::Succeeded(std::move(successAction),
                                    [unitId, rank] { AnalyticsLogsSender::UnitRankUp(unitId, rank); }),
         GrowthCallbacks::NotHandled(std::move(failedAction)));
}

void UnitApiConnector::LevelUp(const Post::IUnitLevelUpPost& post, Action successAction, Action failedAction) {
    Send(UrlDefine::Kind::UnitLevelUp, post, GrowthCallbacks::Succeeded(std::move(successAction)),
         GrowthCallbacks::NotHandled(std::move(failedAction)));
}

void UnitApiConnector::SkillLevelUp(const Post::IUnitSkillLevelUpPost& post, Action successAction,
                                    Action failedAction) {
    Send(UrlDefine::Kind::UnitSkillLevelUp, post, GrowthCallbacks::Succeeded(std::move(successAction)),
         GrowthCallbacks::NotHandled(std::move(failedAction)));
}

void UnitApiConnector::RarityUp(const Post::IUnitRarityUpPost& post, Action successAction, Action failedAction) {
    const std::int32_t unitId = post.UnitId();
    Send(UrlDefine::Kind::UnitRarityUp, post,
         GrowthCallbacks::Succeeded(std::move(successAction),
                                    [unitId] {
                                        // The lookup waits until the answer is in, so Rarity() is
                                        // the raised value and not the one at sending time. A unit
                                        // missing from the table gives no report.
                                        if (const auto unit = OwnedUnit(unitId)) {
                                            AnalyticsLogsSender::UnitRarityUp(unit->UnitId(), unit->Rarity());
                                        }
                                    }),
         GrowthCallbacks::NotHandled(std::move(failedAction)));
}

void UnitApiConnector::Exchange(const Post::IUnitExchangePost& post, ExchangeAction successAction,
                                Action failedAction) {
    const std::int32_t unitId = post.UnitId();
    // This callback is written out because its action takes the unit id, unlike the plain Action
    // that Succeeded wraps.
    Send(
        UrlDefine::Kind::UnitExchange, post,
        [unitId, successAction = std::move(successAction)](const ResponsePointer&) {
            // An empty action is skipped, but the reports below still go out.
            if (successAction) successAction(unitId);
            if (const auto unit = OwnedUnit(unitId)) {
                AnalyticsLogsSender::NewGetUnit(unit->UnitId());
                AnalyticsLogsSender::UnitRarityUp(unit->UnitId(), unit->Rarity());
                AnalyticsLogsSender::UnitRankUp(unit->UnitId(), unit->Rank());
            }
        },
        GrowthCallbacks::NotHandled(std::move(failedAction)));
}

void UnitApiConnector::SimpleLevelUp(const Post::ISimpleLevelUpPost& post, Action successAction, Action failedAction) {
    Send(UrlDefine::Kind::UnitSimpleLevelUp, post, GrowthCallbacks::Succeeded(std::move(successAction)),
         GrowthCallbacks::NotHandled(std::move(failedAction)));
}

} // namespace Quarn::Api::Connector
