/*
 * Lays out a JSON answer as nested structs: the outer class holds an optional Response, which
 * holds lineups, and each lineup holds its steps with their items beside a list of buttons. Each
 * struct pairs JSON keys with its own members in a constexpr Fields() list, so the mapping lives
 * next to the data it fills. The outer class joins its list to the one of JsonResponseBase, which
 * lets a single list describe envelope and payload. Parse builds the object from a body and
 * returns it as a base pointer, so a receiver casts it back before reading Result.
 */
#pragma once
// The answer of the event point exchange box (its lineup, a draw and a reset),
// whose requests the exchange box screen sends itself.

#include "src/Api/Client/Common/EventBadge.h"
#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class BoxGachaLineupApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    // A literal of its own, not derived from the class, so a rename of the class leaves this text
    // as it was.
    static constexpr std::string_view AnswerClass = "BoxGachaLineupApiResponse";

    struct GachaBoxItem {
        std::int32_t GachaBoxItemGroupId = 0;
        std::int32_t SlotDropCount = 0;
        std::int32_t ItemType = 0;
        std::int32_t ItemId = 0;
        std::int32_t Amount = 0;
        // Stored as an int32, not a bool, so the type lets through more than 0 and 1;
        // GachaBoxResult below carries a field of the same name and type.
        std::int32_t IsResetItem = 0;
        std::int32_t LimitSlotDropCount = 0;

        // The key text and the member pointer are separate: renaming a member leaves the key
        // alone, while a new member without an entry here stays out of the mapping.
        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"GachaBoxItemGroupId", &GachaBoxItem::GachaBoxItemGroupId},
                App::Field{"SlotDropCount", &GachaBoxItem::SlotDropCount},
                App::Field{"ItemType", &GachaBoxItem::ItemType}, App::Field{"ItemId", &GachaBoxItem::ItemId},
                App::Field{"Amount", &GachaBoxItem::Amount}, App::Field{"IsResetItem", &GachaBoxItem::IsResetItem},
                App::Field{"LimitSlotDropCount", &GachaBoxItem::LimitSlotDropCount});
        }
    };

    struct GachaBoxStep {
        std::int32_t Step = 0;
        // Despite the key's name, each element is a single GachaBoxItem; there is no further group
        // level, only the GachaBoxItemGroupId on the item.
        std::vector<GachaBoxItem> GachaBoxItemGroups;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Step", &GachaBoxStep::Step},
                                  App::Field{"GachaBoxItemGroups", &GachaBoxStep::GachaBoxItemGroups});
        }
    };

    // A draw button of the box.
    struct GachaSetting {
        // Buttons are not nested in a GachaBoxStep but lie in a flat list of the lineup, so this
        // number is the member that names a step.
        std::int32_t Step = 0;
        std::int32_t GachaBoxLineupId = 0;
        std::int32_t GachaBoxButtonNo = 0;
        std::int32_t OutPerRoll = 0;
        std::int32_t CostAmount = 0;
        std::int32_t CanRoll = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Step", &GachaSetting::Step},
                                  App::Field{"GachaBoxLineupId", &GachaSetting::GachaBoxLineupId},
                                  App::Field{"GachaBoxButtonNo", &GachaSetting::GachaBoxButtonNo},
                                  App::Field{"OutPerRoll", &GachaSetting::OutPerRoll},
                                  App::Field{"CostAmount", &GachaSetting::CostAmount},
                                  App::Field{"CanRoll", &GachaSetting::CanRoll});
        }
    };

    struct Lineup {
        std::int32_t GachaBoxLineupId = 0;
        std::int32_t EventId = 0;
        std::int32_t Step = 0;
        std::int32_t TotalStep = 0;
        std::int32_t LimitBoxDropCount = 0;
        std::string Name;
        std::string Description;
        std::string BannerImageName;
        std::string DateText;
        std::int32_t NoticeId = 0;
        // Response has a CanReset too; the two are separate keys on different levels, and neither
        // fills the other.
        std::int32_t CanReset = 0;
        std::vector<GachaBoxStep> GachaBoxSteps;
        std::vector<GachaSetting> GachaBoxStepButtons;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"GachaBoxLineupId", &Lineup::GachaBoxLineupId}, App::Field{"EventId", &Lineup::EventId},
                App::Field{"Step", &Lineup::Step}, App::Field{"TotalStep", &Lineup::TotalStep},
                App::Field{"LimitBoxDropCount", &Lineup::LimitBoxDropCount}, App::Field{"Name", &Lineup::Name},
                App::Field{"Description", &Lineup::Description},
                App::Field{"BannerImageName", &Lineup::BannerImageName}, App::Field{"DateText", &Lineup::DateText},
                App::Field{"NoticeId", &Lineup::NoticeId}, App::Field{"CanReset", &Lineup::CanReset},
                App::Field{"GachaBoxSteps", &Lineup::GachaBoxSteps},
                App::Field{"GachaBoxStepButtons", &Lineup::GachaBoxStepButtons});
        }
    };

    // One item of the last draw.
    struct GachaBoxResult {
        std::int32_t ItemId = 0;
        std::int32_t ItemType = 0;
        std::int32_t Amount = 0;
        std::int32_t IsResetItem = 0;
        std::int32_t DropCount = 0;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"ItemId", &GachaBoxResult::ItemId}, App::Field{"ItemType", &GachaBoxResult::ItemType},
                App::Field{"Amount", &GachaBoxResult::Amount}, App::Field{"IsResetItem", &GachaBoxResult::IsResetItem},
                App::Field{"DropCount", &GachaBoxResult::DropCount});
        }
    };

    struct Response {
        std::vector<Lineup> Lineups;
        std::int32_t CanReset = 0;
        std::vector<GachaBoxResult> GachaBoxResults;
        std::optional<EventBadge> Badge;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"Lineups", &Response::Lineups}, App::Field{"CanReset", &Response::CanReset},
                App::Field{"GachaBoxResults", &Response::GachaBoxResults}, App::Field{"Badge", &Response::Badge});
        }
    };

    // Stays empty in a default-built answer, so test it before reaching for the lineups or the
    // draw results.
    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BoxGachaLineupApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
