#include "src/Common/Modal/ModalErrorYesNo.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalErrorYesNo::Parameters::Parameters(std::string iTitle, std::string iMessage, std::function<void()> iYesAction,
                                        std::function<void()> iNoAction)
    : Title(std::move(iTitle)), Message(std::move(iMessage)), YesAction(std::move(iYesAction)),
      NoAction(std::move(iNoAction)) {}

} // namespace Quarn::Common::Modal
