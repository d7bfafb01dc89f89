#pragma once
// Text the player typed, with every character outside the basic multilingual
// plane (emoji among them) removed: the server and the interface's fonts take
// only those. The text is UTF-8; what is removed is every character that
// UTF-16 writes as a surrogate pair. Bytes that are not UTF-8 are removed too.

#include <string>
#include <string_view>

namespace Regulation {

class UserInputText {
public:
    explicit UserInputText(std::string_view input);

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace Regulation
