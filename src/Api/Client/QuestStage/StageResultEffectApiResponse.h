/*
 * Types the campaign answer as four row structs, one for each stage kind, gathered in an info
 * struct of four arrays. A reader goes from the optional Result to its StageResultEffectInfo and
 * then to the array of the stage kind. The Fields() lists nest along the same path. The row
 * structs share no base, so code that treats them alike has to be a template or be repeated for
 * each kind.
 */
#pragma once
// The answer that lists the running reward-up campaigns: more drops, experience,
// coins or survival medals on story, special, event or survival stages.
//
// EffectType is the campaign kind (DropUp 1, ExpUp 2, CoinUp 3, SurvialMedalUp
// 4); EffectRate the bonus in parts per 10,000 (5000 is 50 percent); EndDate when
// the campaign ends. StageMode limits a story or event campaign to one stage
// mode, EventId an event campaign to one event. The survival campaign's
// StageResultEffectId and ConditionType are carried as they come.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class StageResultEffectApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    // A campaign on story stages.
    struct NormalStageResultEffect {
        // A plain integer rather than an enum, so code that switches on it should allow for values
        // it does not know.
        std::int32_t StageMode = 0;
        std::int32_t EffectType = 0;
        // Multiply before dividing when working in integers: 200 * 5000 / 10000 is 100, while 5000
        // / 10000 on its own is 0.
        std::int32_t EffectRate = 0;
        std::string Title;
        std::string Info;
        // Kept as text; comparing it with the current time needs parsing first.
        std::string EndDate;

        // The alias E must name the struct it stands in. A new row kind copied from this one needs
        // its own alias, otherwise the list would point at another struct's members.
        static constexpr auto Fields() {
            using E = StageResultEffectApiResponse::NormalStageResultEffect;
            return App::FieldList(App::Field{"StageMode", &E::StageMode}, App::Field{"EffectType", &E::EffectType},
                                  App::Field{"EffectRate", &E::EffectRate}, App::Field{"Title", &E::Title},
                                  App::Field{"Info", &E::Info}, App::Field{"EndDate", &E::EndDate});
        }
    };

    // A campaign on special stages. It has no StageMode, so a row cannot be narrowed to one mode.
    struct SpecialStageResultEffect {
        std::int32_t EffectType = 0;
        std::int32_t EffectRate = 0;
        std::string Title;
        std::string Info;
        std::string EndDate;

        static constexpr auto Fields() {
            using E = StageResultEffectApiResponse::SpecialStageResultEffect;
            return App::FieldList(App::Field{"EffectType", &E::EffectType}, App::Field{"EffectRate", &E::EffectRate},
                                  App::Field{"Title", &E::Title}, App::Field{"Info", &E::Info},
                                  App::Field{"EndDate", &E::EndDate});
        }
    };

    // A campaign on event stages, the only row kind that carries an EventId.
    struct EventStageResultEffect {
        std::int32_t EventId = 0;
        std::int32_t StageMode = 0;
        std::int32_t EffectType = 0;
        std::int32_t EffectRate = 0;
        std::string Title;
        std::string Info;
        std::string EndDate;

        static constexpr auto Fields() {
            using E = StageResultEffectApiResponse::EventStageResultEffect;
            return App::FieldList(App::Field{"EventId", &E::EventId}, App::Field{"StageMode", &E::StageMode},
                                  App::Field{"EffectType", &E::EffectType}, App::Field{"EffectRate", &E::EffectRate},
                                  App::Field{"Title", &E::Title}, App::Field{"Info", &E::Info},
                                  App::Field{"EndDate", &E::EndDate});
        }
    };

    // A campaign on survival stages. It has neither StageMode nor EventId, but an id and a
    // condition of its own.
    struct SurvivalStageResultEffect {
        std::int32_t StageResultEffectId = 0;
        std::int32_t EffectType = 0;
        std::int32_t EffectRate = 0;
        std::int32_t ConditionType = 0;
        std::string Title;
        std::string Info;
        std::string EndDate;

        static constexpr auto Fields() {
            using E = StageResultEffectApiResponse::SurvivalStageResultEffect;
            return App::FieldList(App::Field{"StageResultEffectId", &E::StageResultEffectId},
                                  App::Field{"EffectType", &E::EffectType}, App::Field{"EffectRate", &E::EffectRate},
                                  App::Field{"ConditionType", &E::ConditionType}, App::Field{"Title", &E::Title},
                                  App::Field{"Info", &E::Info}, App::Field{"EndDate", &E::EndDate});
        }
    };

    // The campaigns by stage kind; an array the answer leaves out is empty.
    struct StageResultEffectInfo {
        // The story-stage array, although its name does not say so: its rows are
        // NormalStageResultEffect.
        std::vector<StageResultEffectApiResponse::NormalStageResultEffect> StageResultEffect;
        // This member and the two below share their names with their row types. The types are
        // therefore qualified with the outer class, since a bare name would change its meaning
        // inside this struct.
        std::vector<StageResultEffectApiResponse::SpecialStageResultEffect> SpecialStageResultEffect;
        std::vector<StageResultEffectApiResponse::EventStageResultEffect> EventStageResultEffect;
        std::vector<StageResultEffectApiResponse::SurvivalStageResultEffect> SurvivalStageResultEffect;

        static constexpr auto Fields() {
            using I = StageResultEffectApiResponse::StageResultEffectInfo;
            return App::FieldList(App::Field{"StageResultEffect", &I::StageResultEffect},
                                  App::Field{"SpecialStageResultEffect", &I::SpecialStageResultEffect},
                                  App::Field{"EventStageResultEffect", &I::EventStageResultEffect},
                                  App::Field{"SurvivalStageResultEffect", &I::SurvivalStageResultEffect});
        }
    };

    // A wrapper level with a single member. Do not confuse it with the array of the same name
    // inside StageResultEffectInfo, which holds the story rows.
    struct StageResultEffect {
        // Held by value, so once Result is set the info exists too, possibly with four empty
        // arrays.
        StageResultEffectApiResponse::StageResultEffectInfo StageResultEffectInfo;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"StageResultEffectInfo",
                                             &StageResultEffectApiResponse::StageResultEffect::StageResultEffectInfo});
        }
    };

    // Empty when no result is held, which differs from a result whose arrays are empty; check it
    // before reading.
    std::optional<StageResultEffectApiResponse::StageResultEffect> Result;

    // Joins in the envelope's fields, because this static function hides the one in the base.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &StageResultEffectApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
