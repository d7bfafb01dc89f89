/*
 * Holds the present box's answers as plain structs, each of which lists its field names and
 * members in a static Fields(). The page structs sit in an optional Result on the two answer
 * classes, whose own lists are joined to the envelope's fields from JsonResponseBase. The data of
 * a receive answer extends the list page, so code that shows a page can take the data of either
 * answer.
 */
#pragma once
// The answers of the present box: a page of presents, and a page after receiving
// some with what was received.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// One present of a page. ItemType, ItemId and Amount together describe its content, in the same
// form as ReceiveItemsData.
struct PresentData {
    // Named by the receive request.
    std::int32_t Id = 0;
    // An ItemType value.
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    // Shown with the present.
    std::string Comment;
    bool IsReceived = false;
    // Kept as text, like the other two dates; code that compares them has to parse them first.
    std::string ReceivedAt;
    // Until when it can be received.
    std::string ExpiresDate;
    std::string CreatedAt;

    // Pairs each field name with its member. A member added to the struct needs an entry here as
    // well, and renaming a member does not change the quoted name.
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &PresentData::Id}, App::Field{"ItemType", &PresentData::ItemType},
            App::Field{"ItemId", &PresentData::ItemId}, App::Field{"Amount", &PresentData::Amount},
            App::Field{"Comment", &PresentData::Comment}, App::Field{"IsReceived", &PresentData::IsReceived},
            App::Field{"ReceivedAt", &PresentData::ReceivedAt}, App::Field{"ExpiresDate", &PresentData::ExpiresDate},
            App::Field{"CreatedAt", &PresentData::CreatedAt});
    }
};

// One page of the list. From and To are the positions of the page's first and
// last present in the whole list; ParPage is the page size.
struct PresentListApiResponseData {
    // The numbers start at 0, so a default-built page reads as page 0 of 0 with no presents.
    std::int32_t CurrentPage = 0;
    std::int32_t LastPage = 0;
    std::int32_t From = 0;
    std::int32_t To = 0;
    std::int32_t ParPage = 0;
    std::int32_t Total = 0;
    std::vector<PresentData> Data;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"CurrentPage", &PresentListApiResponseData::CurrentPage},
                              App::Field{"LastPage", &PresentListApiResponseData::LastPage},
                              App::Field{"From", &PresentListApiResponseData::From},
                              App::Field{"To", &PresentListApiResponseData::To},
                              App::Field{"ParPage", &PresentListApiResponseData::ParPage},
                              App::Field{"Total", &PresentListApiResponseData::Total},
                              App::Field{"Data", &PresentListApiResponseData::Data});
    }
};

// One received item. It carries no present id, so an entry cannot be traced back to the present it
// came from.
struct ReceiveItemsData {
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ItemType", &ReceiveItemsData::ItemType},
                              App::Field{"ItemId", &ReceiveItemsData::ItemId},
                              App::Field{"Amount", &ReceiveItemsData::Amount});
    }
};

struct ReceiveResultData {
    // Presents left unreceived.
    std::int32_t NotReceiveCount = 0;
    std::vector<ReceiveItemsData> ReceiveItems;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"NotReceiveCount", &ReceiveResultData::NotReceiveCount},
                              App::Field{"ReceiveItems", &ReceiveResultData::ReceiveItems});
    }
};

// The refreshed page, then what was received.
struct PresentReceiveApiResponseData : PresentListApiResponseData {
    // Empty until set, which keeps "no result" apart from a result with zero counts; check it
    // before reading.
    std::optional<ReceiveResultData> ReceiveResult;

    // Hides the base's static Fields(), so the base list has to be joined in by hand; without that
    // the seven page fields would be missing from this list.
    static constexpr auto Fields() {
        return App::JoinFields(
            PresentListApiResponseData::Fields(),
            App::FieldList(App::Field{"ReceiveResult", &PresentReceiveApiResponseData::ReceiveResult}));
    }
};

class PresentListApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "PresentListApiResponse";

    std::optional<PresentListApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &PresentListApiResponse::Result}));
    }
    // Returns the base type, so a caller has to cast to this class before it can reach Result.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

class PresentReceiveApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "PresentReceiveApiResponse";

    // Two optionals lie on the way to the received items: this one, then ReceiveResult inside it.
    std::optional<PresentReceiveApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &PresentReceiveApiResponse::Result}));
    }
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
