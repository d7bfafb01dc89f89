#pragma once
// The returning-user check over the preference store: the time of the last
// login is kept under LoginTimeKey as "yyyy-MM-dd HH:mm:ss" of the game clock
// (the date-time provider), and a login more than ComebackDays after it
// (strictly; exactly 30 days is not a return) is a return. The first login,
// and a stored text that does not read as such a time, count as no earlier
// login. The stored time reaches the device with the store's next save.
//
// Main thread only.

#include "src/App/Comeback/IComebackChecker.h"

#include <string_view>

namespace Quarn::Application {

class ComebackChecker final : public IComebackChecker {
public:
    static constexpr int ComebackDays = 30;
    static constexpr std::string_view LoginTimeKey = "LoginTimeKey";
    // The text form of the stored time.
    static constexpr std::string_view LoginTimeFormat = "yyyy-MM-dd HH:mm:ss";

    bool IsComebackUser() override;
};

} // namespace Quarn::Application
