/*
 * Prepares an error message's line breaks when its parameters are built, and copies title and
 * message into the views on Initialize.
 */
#include "src/Common/Modal/ModalErrorMessage.h"

#include "src/Common/Modal/ParameterCheck.h"

#include <utility>

namespace Quarn::Common::Modal {

namespace {

// The four characters a, backslash, n, b become three: a, a line break, b. A backslash at the very
// end or before another character is copied unchanged.
std::string WithLineBreaks(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

ModalErrorMessage::Parameters::Parameters(std::string iTitle, std::string iMessage)
    : Title(std::move(iTitle)), Message(WithLineBreaks(std::move(iMessage))) {}

void ModalErrorMessage::Initialize(std::shared_ptr<Modal::Parameters> parameters) {
    const auto own = OwnParameters<Parameters>(parameters);
    if (!own) return;
    _Parameters = own;
    SetText(_title, own->Title);
    SetText(_message, own->Message);
}

} // namespace Quarn::Common::Modal
