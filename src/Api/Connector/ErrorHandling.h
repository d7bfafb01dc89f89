#pragma once
// What the connector does with an error answer whose requester did not claim it:
// one row per server code, each naming its handling. A code in no row (one of
// ErrorCode's others, or one the client does not know) gets ErrorHandlings::kDefault.

#include "src/Api/Connector/ErrorCode.h"
#include "src/App/Text/GameStrings.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace Quarn::Api {

// The dialog the connector opens.
enum class ErrorDialog {
    Message,     // one button; closing it runs the recovery
    YesNo,       // yes creates a new account, no quits the application
    Maintenance, // the ticker stops; the maintenance notice's closing returns to the title scene
};

// The dialog's text.
enum class ErrorText {
    Server,               // the server's message
    ServerWithSuggestion, // the server's message and the suggestion to try again
    Fixed,                // the handling's message key
    UserId,               // the handling's message format, given the player's id
    UserIdAndErrorId,     // the same, then a line with the error id (the code)
};

// What closing a one-button dialog does.
enum class ErrorRecovery {
    None, // the dialog decides (YesNo, Maintenance)
    Resume,
    ToHome,
    ToTitle,
    Quit,
};

struct ErrorHandling {
    ErrorDialog dialog = ErrorDialog::Message;
    std::optional<GameStrings::Key> title = std::nullopt; // none: an empty title
    ErrorText text = ErrorText::Server;
    std::optional<GameStrings::Key> message = std::nullopt; // the key of Fixed, the format of UserId*
    ErrorRecovery recovery = ErrorRecovery::None;
    bool resumesQueue = false; // the queue runs on while the dialog is open
};

struct ErrorCodeRow {
    ErrorCode code;
    ErrorHandling handling;
};

namespace ErrorHandlings {
using Key = GameStrings::Key;
// The account on this device is unknown to the server: a new account, or quit.
inline constexpr ErrorHandling kUserNotFound{.dialog = ErrorDialog::YesNo,
                                             .title = Key::UserNotFoundErrorTitle,
                                             .text = ErrorText::UserIdAndErrorId,
                                             .message = Key::UserNotFoundErrorMessageFormat};
// The account is banned: the server's word, then the application quits.
inline constexpr ErrorHandling kBanned{.recovery = ErrorRecovery::Quit, .resumesQueue = true};
inline constexpr ErrorHandling kDeviceNotFound{.title = Key::ConnectionErrorTitle, .recovery = ErrorRecovery::Resume};
inline constexpr ErrorHandling kBackHome{.title = Key::ConnectionErrorTitle, .recovery = ErrorRecovery::ToHome};
inline constexpr ErrorHandling kBackTitle{.title = Key::ConnectionErrorTitle, .recovery = ErrorRecovery::ToTitle};
inline constexpr ErrorHandling kMaintenance{.dialog = ErrorDialog::Maintenance, .resumesQueue = true};
// The client's data is behind the server's: back to the title scene to update.
inline constexpr ErrorHandling kHaveUpdate{.title = Key::HaveUpdateErrorTitle,
                                           .text = ErrorText::Fixed,
                                           .message = Key::HaveUpdateErrorMessage,
                                           .recovery = ErrorRecovery::ToTitle};
inline constexpr ErrorHandling kPurchaseRefused{.title = Key::ErrorDefaultTitle, .recovery = ErrorRecovery::ToTitle};
// The account was taken over to another device: a new account, or quit.
inline constexpr ErrorHandling kTakenOver{.dialog = ErrorDialog::YesNo,
                                          .title = Key::AlreadyTakeoverErrorTitle,
                                          .text = ErrorText::UserId,
                                          .message = Key::AlreadyTakeoverErrorMessageFormat};
inline constexpr ErrorHandling kFriendLimit{.title = Key::FriendLimitFailure, .recovery = ErrorRecovery::Resume};
// Every other code: the server's message with the suggestion to try again; the
// queue waits until the dialog closes.
inline constexpr ErrorHandling kDefault{
    .title = Key::ConnectionErrorTitle, .text = ErrorText::ServerWithSuggestion, .recovery = ErrorRecovery::Resume};
} // namespace ErrorHandlings

inline constexpr ErrorCodeRow kErrorCodeTable[] = {
    {ErrorCode::UUID_NOT_FOUND, ErrorHandlings::kUserNotFound},
    {ErrorCode::USER_NOT_FOUND, ErrorHandlings::kUserNotFound},
    {ErrorCode::USER_ID_MISMATCH, ErrorHandlings::kUserNotFound},
    {ErrorCode::USER_BAN, ErrorHandlings::kBanned},
    {ErrorCode::DEVICE_NOT_FOUND, ErrorHandlings::kDeviceNotFound},
    {ErrorCode::COMMON, ErrorHandlings::kBackHome},
    {ErrorCode::COMMON_BACK_TITLE, ErrorHandlings::kBackTitle},
    {ErrorCode::SERVER_MAINTENANCE, ErrorHandlings::kMaintenance},
    {ErrorCode::DB_MAINTENANCE, ErrorHandlings::kMaintenance},
    {ErrorCode::USER_DATA_MISMATCH, ErrorHandlings::kHaveUpdate},
    {ErrorCode::DATA_NOT_FOUND, ErrorHandlings::kHaveUpdate},
    {ErrorCode::PARAM_ILLEGAL, ErrorHandlings::kHaveUpdate},
    {ErrorCode::RECEIPT_DEPLICATION, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_VERIFY_FAIL, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_BIT, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_ILLEGAL_PAYLOAD, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_ILLEGAL_PRODUCT_ID, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_VELDE_FORM, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::STORE_PURCHASE_DAY_LIMIT, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::RECEIPT_FORM, ErrorHandlings::kPurchaseRefused},
    {ErrorCode::STORE_PURCHASE_LIMIT, ErrorHandlings::kBackHome},
    {ErrorCode::USER_TAKE_OVER, ErrorHandlings::kTakenOver},
    {ErrorCode::FRIEND_FULL_TARGET_SEND_REQUEST, ErrorHandlings::kFriendLimit},
};

// The handling of an answer's code.
constexpr const ErrorHandling& ErrorHandlingOf(int code) {
    const auto* row = std::find_if(std::begin(kErrorCodeTable), std::end(kErrorCodeTable),
                                   [code](const ErrorCodeRow& r) { return static_cast<int>(r.code) == code; });
    return row == std::end(kErrorCodeTable) ? ErrorHandlings::kDefault : row->handling;
}

} // namespace Quarn::Api
