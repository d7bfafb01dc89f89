#pragma once
// Whether a login comes back after a long absence. Registered in the app-wide
// locator; the login client asks it after every successful login answer and
// reports a returning user to the analytics when it answers true.

namespace Quarn::Application {

class IComebackChecker {
public:
    virtual ~IComebackChecker() = default;

    // Whether this login comes more than ComebackDays after the previous one;
    // records this login's time either way.
    virtual bool IsComebackUser() = 0;
};

} // namespace Quarn::Application
