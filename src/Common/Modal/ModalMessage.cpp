#include "src/Common/Modal/ModalMessage.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalMessage::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iOnClose)
    : OnClose(std::move(iOnClose)), Title(std::move(iTitle)), Message(std::move(iMessage)) {}

} // namespace Quarn::Common::Modal
