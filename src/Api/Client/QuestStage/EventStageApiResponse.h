#pragma once
// The answer that describes the running event: its lineup entry with dates and
// priority, the event's stages, boss stages, their enemies and story scenes (rows
// of exactly the master tables' records, which the event quest code imports into
// those tables), and the event's badge flags.

#include "src/Api/Client/Common/EventBadge.h"
#include "src/Api/Response/JsonResponseBase.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class EventStageApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    // The running event. The arrays hold shared rows, as the tables import them;
    // a null element stands for a null in the answer.
    struct ResponseEventLineups {
        std::int32_t Id = 0;
        std::int32_t EventId = 0;
        std::string Name;
        std::string StartDate;
        std::string StageEndDate;
        std::string EndDate;
        std::int32_t Priority = 0;
        std::vector<std::shared_ptr<Domain::MasterModel::EventStagesData>> Stages;
        std::vector<std::shared_ptr<Domain::MasterModel::EventStageEnemiesData>> StageEnemies;
        std::vector<std::shared_ptr<Domain::MasterModel::EventStageScenarioSettingsData>> StageScenarioSettings;
        std::vector<std::shared_ptr<Domain::MasterModel::EventBossStagesData>> BossStages;
        std::vector<std::shared_ptr<Domain::MasterModel::EventBossStageEnemiesData>> BossStageEnemies;
        Response::EventBadge Badge;

        static constexpr auto Fields() {
            using L = EventStageApiResponse::ResponseEventLineups;
            return App::FieldList(App::Field{"Id", &L::Id}, App::Field{"EventId", &L::EventId},
                                  App::Field{"Name", &L::Name}, App::Field{"StartDate", &L::StartDate},
                                  App::Field{"StageEndDate", &L::StageEndDate}, App::Field{"EndDate", &L::EndDate},
                                  App::Field{"Priority", &L::Priority}, App::Field{"Stages", &L::Stages},
                                  App::Field{"StageEnemies", &L::StageEnemies},
                                  App::Field{"StageScenarioSettings", &L::StageScenarioSettings},
                                  App::Field{"BossStages", &L::BossStages},
                                  App::Field{"BossStageEnemies", &L::BossStageEnemies}, App::Field{"Badge", &L::Badge});
        }
    };

    struct ResponseData {
        // Absent when the answer carries none.
        std::optional<EventStageApiResponse::ResponseEventLineups> Lineup;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Lineup", &EventStageApiResponse::ResponseData::Lineup});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &EventStageApiResponse::Result}));
    }

    // The body read as this answer; AnswerParseException when it cannot be read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
