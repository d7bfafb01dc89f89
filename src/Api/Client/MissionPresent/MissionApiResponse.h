/*
 * Declares the answers of the mission endpoints on top of a few shared row types. A list answer
 * holds Mission rows, each with its possible rewards; a receive answer holds the rewards given,
 * refreshed Mission rows and the item limit flag. Every type describes itself through Fields(),
 * and each answer class adds its optional Result to the base's fields. Parse turns the body text
 * into the class it belongs to and returns it as the base type.
 */
#pragma once
// The answers of the mission lists and of receiving a mission's reward.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// One reward of a mission: its kind (an ItemType value), id and amount.
struct MissionReward {
    std::int32_t RewardId = 0;
    std::int32_t Priority = 0;
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    // The text is the JSON name and the pointer says where the value lives. All five members share
    // one type, so a swapped pair would compile unnoticed.
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"RewardId", &MissionReward::RewardId}, App::Field{"Priority", &MissionReward::Priority},
            App::Field{"ItemType", &MissionReward::ItemType}, App::Field{"ItemId", &MissionReward::ItemId},
            App::Field{"Amount", &MissionReward::Amount});
    }
};

// One row type for the normal, daily, event and event daily lists. A change here therefore reaches
// every list and receive answer below.
struct Mission {
    // Named by the receive request.
    std::int32_t MissionId = 0;
    std::int32_t BeCount = 0;
    std::int32_t Progress = 0;
    // The progress needed.
    std::int32_t Goal = 0;
    // The reward has been received.
    bool IsReceived = false;
    // Held as plain text; nothing here checks or converts it to a date.
    std::string ChallengeDate;
    std::string MissionName;
    std::int32_t MissionType = 0;
    // The text shown in the list.
    std::string MissionText;
    // A list, so one mission can carry several rewards, or none when it is empty.
    std::vector<MissionReward> MissionRewards;
    // Where the mission's jump button leads.
    std::string ToTransition;

    // Lists every member of the row. Members added to the struct but not here stay at their
    // defaults as far as code driven by this list is concerned.
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"MissionId", &Mission::MissionId}, App::Field{"BeCount", &Mission::BeCount},
            App::Field{"Progress", &Mission::Progress}, App::Field{"Goal", &Mission::Goal},
            App::Field{"IsReceived", &Mission::IsReceived}, App::Field{"ChallengeDate", &Mission::ChallengeDate},
            App::Field{"MissionName", &Mission::MissionName}, App::Field{"MissionType", &Mission::MissionType},
            App::Field{"MissionText", &Mission::MissionText}, App::Field{"MissionRewards", &Mission::MissionRewards},
            App::Field{"ToTransition", &Mission::ToTransition});
    }
};

// One reward actually given.
struct ReceivedReward {
    // Unlike MissionReward, there is no RewardId or Priority, so a given reward can be compared
    // with a mission's rewards only by kind, id and amount.
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ItemType", &ReceivedReward::ItemType},
                              App::Field{"ItemId", &ReceivedReward::ItemId},
                              App::Field{"Amount", &ReceivedReward::Amount});
    }
};

// The normal and daily missions.
class MissionApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionApiResponse";

    // Inside the answer class this name hides the enclosing Response namespace, which is why the
    // field pointers below can say Response:: and mean the struct.
    struct Response {
        // Plain vectors, not optionals: the struct has no state for a missing list apart from an
        // empty one.
        std::vector<Mission> Missions;
        std::vector<Mission> DailyMissions;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Missions", &Response::Missions},
                                  App::Field{"DailyMissions", &Response::DailyMissions});
        }
    };

    // Empty when the answer carries no result, which differs from a result whose lists are empty.
    // Test it before use.
    std::optional<Response> Result;

    // The base's fields have to be joined in by name, because this function hides the base's
    // Fields(). Without them only Result would be listed.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionApiResponse::Result}));
    }
    // Returns the base pointer so that the parsers of all answer classes share one signature and
    // can be passed along with a request.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// The event's missions and daily missions.
class MissionEventApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionEventApiResponse";

    // Not an alias of the normal lists' struct, since the JSON names differ: "EventMissions" and
    // "EventDailyMissions".
    struct Response {
        std::vector<Mission> EventMissions;
        std::vector<Mission> EventDailyMissions;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"EventMissions", &Response::EventMissions},
                                  App::Field{"EventDailyMissions", &Response::EventDailyMissions});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionEventApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// Receiving a normal mission's reward: what was given and both refreshed lists.
// IsItemLimitOver is set when some rewards were held back by an item limit.
class MissionReceiveNormalApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionReceiveNormalApiResponse";

    // Carries both lists although the request names a single mission, so a holder of both can
    // replace them together.
    struct Response {
        std::vector<ReceivedReward> Received;
        std::vector<Mission> DailyMissions;
        std::vector<Mission> Missions;
        // Starts false, so an answer built in code reports no limit unless it is set.
        bool IsItemLimitOver = false;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"Received", &Response::Received}, App::Field{"DailyMissions", &Response::DailyMissions},
                App::Field{"Missions", &Response::Missions}, App::Field{"IsItemLimitOver", &Response::IsItemLimitOver});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionReceiveNormalApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// Receiving a daily mission's reward; the same members as the normal one.
class MissionReceiveDailyApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionReceiveDailyApiResponse";

    using Response = MissionReceiveNormalApiResponse::Response;

    // Result has the same type as in the normal receive, so one function can process either. The
    // two answer classes remain unrelated types, though, and cannot stand in for each other in a
    // cast.
    std::optional<Response> Result;

    // The pointer names this class's own Result; the alias shares the struct, not the member.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionReceiveDailyApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// Receiving an event mission's reward.
class MissionReceiveEventApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionReceiveEventApiResponse";

    // Only the event missions come back. A screen that also shows the event's daily missions has
    // to keep the rows it already holds.
    struct Response {
        std::vector<ReceivedReward> Received;
        std::vector<Mission> EventMissions;
        bool IsItemLimitOver = false;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Received", &Response::Received},
                                  App::Field{"EventMissions", &Response::EventMissions},
                                  App::Field{"IsItemLimitOver", &Response::IsItemLimitOver});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionReceiveEventApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// Receiving an event daily mission's reward.
class MissionReceiveEventDailyApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "MissionReceiveEventDailyApiResponse";

    // The counterpart of the event receive: the daily rows return under "EventDailyMissions", and
    // the other event list is absent.
    struct Response {
        std::vector<ReceivedReward> Received;
        std::vector<Mission> EventDailyMissions;
        bool IsItemLimitOver = false;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Received", &Response::Received},
                                  App::Field{"EventDailyMissions", &Response::EventDailyMissions},
                                  App::Field{"IsItemLimitOver", &Response::IsItemLimitOver});
        }
    };

    std::optional<Response> Result;

    // Same pattern as the other answers, but the pointer must name this class, or the entry would
    // describe another answer's member.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &MissionReceiveEventDailyApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
