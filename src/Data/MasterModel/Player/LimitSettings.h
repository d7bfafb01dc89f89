/*
 * Turns a limit's string name into its number. Get and Check both search the shared instance
 * through FindByName, so they agree on which row a name means. The constants are the exact strings
 * to pass in. A misspelt name raises no error but reads as a limit of 0, so a caller for whom that
 * matters asks Check first.
 */
#pragma once
// The named caps and limits of the account (currency caps, name lengths, friend
// counts), each a signed 64-bit value under a fixed name.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

// Name doubles as the primary key, which is why the table's key type is std::string.
struct LimitSettingsData final : App::IHavePrimaryKey<std::string> {
    std::string Name;
    std::string Description;
    std::int64_t LimitValue = 0;

    // Refers to the row's own Name, so the reference lives only as long as the row.
    const std::string& GetPrimaryKey() const override { return Name; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Name", &LimitSettingsData::Name},
                              App::Field{"Description", &LimitSettingsData::Description},
                              App::Field{"LimitValue", &LimitSettingsData::LimitValue});
    }
};

class LimitSettings final : public App::AbstractMaster<LimitSettings, LimitSettingsData, std::string> {
public:
    static constexpr std::string_view InstanceLogName = "Quarn.Domain.MasterModel.LimitSettings";
    static constexpr std::string_view FILE_NAME = "LimitSettings";

    static constexpr std::string_view USER_LEVEL_MAX = "user_level_max";
    static constexpr std::string_view USER_RECOVERY_STAMINA_MAX = "user_recovery_stamina_max";
    static constexpr std::string_view USER_DIAMOND_MAX = "user_diamond_max";
    static constexpr std::string_view USER_COIN_MAX = "user_coin_max";
    static constexpr std::string_view USER_PRIZE_ITEM_MAX = "user_prize_item_max";
    static constexpr std::string_view USER_GACHA_TICKET_MAX = "user_gacha_ticket_max";
    static constexpr std::string_view USER_SURVIVAL_MEDAL_MAX = "user_survival_medal_max";
    static constexpr std::string_view USER_PROFILE_NAME_MAX = "user_profile_name_max";
    static constexpr std::string_view USER_TEAM_NAME_MAX = "user_team_name_max";
    static constexpr std::string_view USER_PROFILE_COMMENT_MAX = "user_profile_comment_max";
    static constexpr std::string_view USER_UNIT_RANK_MAX = "user_unit_rank_max";
    static constexpr std::string_view USER_UNIT_RARITY_MAX = "user_unit_rarity_max";
    static constexpr std::string_view USER_EQUIPMENT_PIECE_MAX = "user_equipment_piece_max";
    static constexpr std::string_view USER_UNIT_PIECE_MAX = "user_unit_piece_max";
    static constexpr std::string_view USER_EVENT_POINT_MAX = "user_event_point_max";
    static constexpr std::string_view USER_EVENT_BOSS_TICKET_MAX = "user_event_boss_ticket_max";
    static constexpr std::string_view BOSS_SKIP_ACCEPT_COUNT = "boss_skip_accept_count";
    // From here on the identifier and its string differ: MAX_FRIEND_COUNT looks up "friend_max",
    // so the row name cannot be derived from the constant's name.
    static constexpr std::string_view MAX_FRIEND_COUNT = "friend_max";
    static constexpr std::string_view MAX_FRIEND_REQUEST_TO_ME_COUNT = "friend_request_to_me_initial_max";
    static constexpr std::string_view MAX_FRIEND_REQUEST_COUNT = "friend_request_initial_max";

    // The conversion is spelled out because a string_view does not turn into a std::string
    // implicitly.
    std::string GetTableName() const override { return std::string(FILE_NAME); }

    // The LimitValue of the first row of the shared instance named iName; 0
    // when there is none (Check tells the two apart).
    static std::int64_t Get(std::string_view iName);
    // Whether the shared instance has a row named iName.
    static bool Check(std::string_view iName);

private:
    // Compares names exactly, case included. The pointer does not own the row, which m_list holds,
    // so it must not be kept past a change to the rows; null means no match.
    const Data* FindByName(std::string_view name) const;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::LimitSettings);
