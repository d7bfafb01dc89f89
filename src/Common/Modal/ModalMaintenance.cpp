#include "src/Common/Modal/ModalMaintenance.h"

#include <utility>

namespace Quarn::Common::Modal {

ModalMaintenance::Parameters::Parameters(std::string iMessage) : Message(std::move(iMessage)) {}

} // namespace Quarn::Common::Modal
