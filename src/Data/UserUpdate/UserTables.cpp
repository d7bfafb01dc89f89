/*
 * Builds the error sentences the table templates log for a payload of the wrong type, the list
 * form naming IEnumerable.
 */
#include "src/Data/UserUpdate/UserTables.h"

namespace Quarn::Domain::Usecase {

std::string WrongListPayloadMessage(std::string_view wireTypeName) {
    return "渡されたデータがIEnumerable<" + std::string(wireTypeName) + ">型ではありません";
}

std::string WrongRecordPayloadMessage(std::string_view wireTypeName) {
    return "渡されたデータが" + std::string(wireTypeName) + "型ではありません";
}

} // namespace Quarn::Domain::Usecase
