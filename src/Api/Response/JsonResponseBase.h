#pragma once
// The envelope of every answer of the game server, and the base of every typed
// answer: each endpoint's answer class derives from it and adds its `Result`.
//
// An answer is one JSON object whose member names are the field names below
// (case-sensitive). A missing or null member keeps its default; members the
// record does not know are ignored; a member of the wrong form (a text where a
// number belongs) makes the whole answer unreadable.
//
// Parsing: Parse and SafeParse never fail; what they cannot read becomes the
// fallback record with the body in JsonData and IsUnreadable() set, which the
// request connector treats as a failed answer rather than a success. The typed
// answers' own parsers throw AnswerParseException for a body they cannot read.
// The JSON form of the records is in JsonResponseBaseJson.h, for .cpp files.

#include "src/Data/Master/Base/RecordFields.h"

#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response::User {
struct UserUpdate;
} // namespace Quarn::Api::Response::User

namespace Quarn::ApiBase::Response {

// A body that an answer class cannot read as its record.
class AnswerParseException : public Engine::FormatException {
public:
    explicit AnswerParseException(const std::string& message) : Engine::FormatException(message) {}
};

// The maintenance notice of the ticker.
struct JsonResponseBaseTelopMaintenanceData {
    std::optional<std::string> Message;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Message", &JsonResponseBaseTelopMaintenanceData::Message});
    }
};

// The maintenance ticker an answer may carry.
struct JsonResponseBaseTelopData {
    std::optional<JsonResponseBaseTelopMaintenanceData> Maintenance;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Maintenance", &JsonResponseBaseTelopData::Maintenance});
    }
};

// Badge flags of the answer; the client reads none of them.
struct JsonResponseBaseBadgeData {
    bool IsShowMissionBadge = false;
    bool IsShowFriendBadge = false;
    bool IsShowPanelMissionBadge = false;
    bool IsShowRankMatchBadge = false;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"IsShowMissionBadge", &JsonResponseBaseBadgeData::IsShowMissionBadge},
            App::Field{"IsShowFriendBadge", &JsonResponseBaseBadgeData::IsShowFriendBadge},
            App::Field{"IsShowPanelMissionBadge", &JsonResponseBaseBadgeData::IsShowPanelMissionBadge},
            App::Field{"IsShowRankMatchBadge", &JsonResponseBaseBadgeData::IsShowRankMatchBadge});
    }
};

// One mission's progress.
struct MissionProgressData {
    std::string MissionName;
    int Goal = 0;
    int Progress = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"MissionName", &MissionProgressData::MissionName},
                              App::Field{"Goal", &MissionProgressData::Goal},
                              App::Field{"Progress", &MissionProgressData::Progress});
    }
};

// The mission progress every successful answer may carry.
struct JsonResponseBaseMissionData {
    std::vector<MissionProgressData> MissionProgress;
    std::vector<MissionProgressData> MissionNew;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"MissionProgress", &JsonResponseBaseMissionData::MissionProgress},
                              App::Field{"MissionNew", &JsonResponseBaseMissionData::MissionNew});
    }
};

class JsonResponseBase;

// An endpoint's parser: the answer body to its typed answer.
using JsonResponseParser = std::function<std::shared_ptr<JsonResponseBase>(std::string_view body)>;

class JsonResponseBase {
public:
    using JsonResponseBaseTelopMaintenanceData = Response::JsonResponseBaseTelopMaintenanceData;
    using JsonResponseBaseTelopData = Response::JsonResponseBaseTelopData;
    using JsonResponseBaseBadgeData = Response::JsonResponseBaseBadgeData;
    using JsonResponseBaseMissionData = Response::JsonResponseBaseMissionData;
    using MissionProgressData = Response::MissionProgressData;

    JsonResponseBase();
    JsonResponseBase(const JsonResponseBase&);
    JsonResponseBase& operator=(const JsonResponseBase&);
    virtual ~JsonResponseBase();

    // The server's message; with an error code, the text shown to the player.
    std::string Message;
    // 0 or 200 is success; anything else an error code.
    int Code = 0;
    // The server's date and time; absent when the answer does not tell it.
    std::optional<std::string> ServerTime;
    // Not on the wire: the raw body, when it was not parsed or could not be.
    std::string JsonData;
    // 0 when the server does not tell.
    int MasterVersionSum = 0;
    int AssetBundleVersion = 0;
    int AdvAssetBundleVersion = 0;
    // The user-data delta; null when absent.
    std::shared_ptr<::Quarn::Api::Response::User::UserUpdate> UserUpdate;
    std::optional<JsonResponseBaseTelopData> Telop;
    std::optional<JsonResponseBaseBadgeData> Badge;
    std::optional<JsonResponseBaseMissionData> UserMissionUpdate;

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Message", &JsonResponseBase::Message}, App::Field{"Code", &JsonResponseBase::Code},
            App::Field{"ServerTime", &JsonResponseBase::ServerTime},
            App::Field{"MasterVersionSum", &JsonResponseBase::MasterVersionSum},
            App::Field{"AssetBundleVersion", &JsonResponseBase::AssetBundleVersion},
            App::Field{"AdvAssetBundleVersion", &JsonResponseBase::AdvAssetBundleVersion},
            App::Field{"UserUpdate", &JsonResponseBase::UserUpdate}, App::Field{"Telop", &JsonResponseBase::Telop},
            App::Field{"Badge", &JsonResponseBase::Badge},
            App::Field{"UserMissionUpdate", &JsonResponseBase::UserMissionUpdate});
    }

    // The envelope alone; an unreadable body gives an empty envelope (Code 0)
    // holding the body, marked unreadable.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view iJson);
    // No parse: an empty envelope whose JsonData is the body (for bodies that are
    // not JSON, such as the asset-bundle list).
    static std::shared_ptr<JsonResponseBase> DontParse(std::string_view json);
    // The body read as a T; when it cannot be read, the failure and the body (its
    // credentials masked) are logged as errors, the body is stored in
    // iDefault->JsonData, iDefault is marked unreadable and returned. Defined in
    // JsonResponseBaseJson.h.
    template <class T>
    static std::shared_ptr<T> SafeParse(std::string_view iJson, std::shared_ptr<T> iDefault);
    // The envelope alone, read strictly: a body that is not a readable envelope
    // throws AnswerParseException. The parser of answers that carry nothing the
    // client reads beyond the envelope.
    static std::shared_ptr<JsonResponseBase> ParseStrict(std::string_view json);

    bool IsSucceeded() const { return Code == 200 || Code == 0; }
    bool IsError() const { return !IsSucceeded(); }
    // The server tells a version (not 0), the client knows one (not 0), and they differ.
    bool IsChangedMaster(int iVersion) const;
    bool IsChangedAssetBundle(int iVersion) const;
    // ServerTime read as a date and time; the minimum date when it is absent or
    // does not read.
    Engine::DateTime GetServerTime() const;

    // Set when a safe parser fell back because the body could not be read.
    bool IsUnreadable() const { return m_Unreadable; }
    void MarkUnreadable() { m_Unreadable = true; }

private:
    bool m_Unreadable = false;
};

} // namespace Quarn::ApiBase::Response
