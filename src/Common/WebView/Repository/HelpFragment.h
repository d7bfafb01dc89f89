#pragma once
// The in-page anchors of the help page.

#include <map>
#include <string>

namespace Quarn::Domain::WebView::Repository {

class HelpFragment {
public:
    HelpFragment() = delete;

    enum class eFragment : int {
        None = 0,
        Supporter = 1,
    };

    static const std::map<eFragment, std::string>& s_Fragment();
    // The anchor appended to the help page address; empty when there is none.
    static std::string GetFragment(eFragment fragment);
};

} // namespace Quarn::Domain::WebView::Repository
