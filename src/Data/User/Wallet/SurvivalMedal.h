#pragma once
// The player's survival medals: one reactive amount, with no cap. Clear resets
// it to 0 in place. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/rx/ReactiveProperty.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

struct SurvivalMedalData {
    Rx::ReactiveProperty<std::uint64_t> Amount;
};

class SurvivalMedal final
    : public Usecase::UserRecordTable<SurvivalMedal, SurvivalMedalData, Quarn::Api::Response::User::SurvivalMedal> {
public:
    static constexpr std::string_view TableName = "SurvivalMedal";

    Rx::ReadOnlyReactiveProperty<std::uint64_t> Amount() const { return PrivateData.Amount; }

    // Both set the amount from a SurvivalMedal record; any other payload logs
    // "渡されたデータがUserSurvivalMedals型ではありません" and changes nothing.
    void Update(const std::any& data) override;
    void Refresh(const std::any& data) override;

    void Reflection(const Quarn::Api::Response::User::SurvivalMedal& record);
    void Clear() override;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalMedal);
