/*
 * Supplies the table of local reminders that NotificationSystem walks when it schedules. Each
 * entry pairs a fixed id and text with two callables, one giving the delay and one the condition.
 * The table is built once, but the callables run at each query, so the stamina entry follows the
 * player's current state while the others return a delay captured when the table was made.
 */
#include "src/App/Notification/ConfigNotifications.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/Data/User/Account/UserAttribute.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <utility>

namespace {

std::vector<ConfigNotifications::NotificationEntry> MakeEntries() {
    using Entry = ConfigNotifications::NotificationEntry;
    std::vector<Entry> entries;
    entries.emplace_back(1, "ミルテ「よし！兵糧は十分だ！次の戦場に向かおう！」",
                         &ConfigNotifications::GetMaxHealTimeSpan,
                         &ConfigNotifications::CanExecutedMaxHealNotification);
    // This delay and the two below it are constants of three, five and seven days, and their
    // condition is always true, so the push switch does not hold them back.
    entries.emplace_back(2, "ヴェルモ「いつまで寝てんだ！次の戦が始まるぞ！」",
                         ConfigNotifications::GetTimeSpanFunc(Engine::TimeSpan(72, 0, 0)),
                         &ConfigNotifications::CanExecuted);
    entries.emplace_back(3, "ミルテ「休んでる暇はないよ！次の戦場に向かわないと！」",
                         ConfigNotifications::GetTimeSpanFunc(Engine::TimeSpan(120, 0, 0)),
                         &ConfigNotifications::CanExecuted);
    entries.emplace_back(4, "カダス「さあ、我らの国を守るために立ち上がるぞ！！」",
                         ConfigNotifications::GetTimeSpanFunc(Engine::TimeSpan(168, 0, 0)),
                         &ConfigNotifications::CanExecuted);
    return entries;
}

Engine::ProcessGlobal<std::vector<ConfigNotifications::NotificationEntry>> s_Entries{"the notification entries"};

} // namespace

const std::vector<ConfigNotifications::NotificationEntry>& ConfigNotifications::NotificationEntries() {
    return s_Entries.GetOr([] { return std::make_unique<std::vector<NotificationEntry>>(MakeEntries()); });
}

bool ConfigNotifications::CanExecutedMaxHealNotification() {
    // The switch is tested first: when it is 0, the user attribute is not consulted at all.
    return GlobalData::Get().localUserData.push_switch != 0 &&
           !Quarn::Domain::User::UserAttribute::Instance()->CheckStaminaMax();
}

std::function<Engine::TimeSpan()> ConfigNotifications::GetTimeSpanFunc(Engine::TimeSpan iTimeSpan) {
    // Captured by value, because the callable is stored in the table and runs long after the
    // parameter is gone.
    return [iTimeSpan] { return iTimeSpan; };
}

Engine::TimeSpan ConfigNotifications::GetMaxHealTimeSpan() {
    // May carry a fraction of a second, which NotificationSystem drops when it computes the fire
    // time: 90.7 becomes 90.
    const float seconds = Quarn::Domain::User::UserAttribute::Instance()->GetMaxHealTimeToSecond();
    Engine::Log::InfoFormat("スタミナ全回復まであと{0}秒", seconds);
    return Engine::TimeSpan::FromSeconds(seconds);
}
