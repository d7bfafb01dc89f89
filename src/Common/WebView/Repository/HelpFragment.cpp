/*
 * Looks up an anchor in a table built on the first call and kept from then on; a value without an
 * entry, such as None, gives an empty string.
 */
#include "src/Common/WebView/Repository/HelpFragment.h"

namespace Quarn::Domain::WebView::Repository {

const std::map<HelpFragment::eFragment, std::string>& HelpFragment::s_Fragment() {
    static const std::map<eFragment, std::string> table{{eFragment::Supporter, "#8"}};
    return table;
}

std::string HelpFragment::GetFragment(eFragment fragment) {
    const auto& table = s_Fragment();
    const auto found = table.find(fragment);
    return found == table.end() ? std::string() : found->second;
}

} // namespace Quarn::Domain::WebView::Repository
