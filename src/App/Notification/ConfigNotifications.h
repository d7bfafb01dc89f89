#pragma once
// The reminders scheduled while the app is away, in the order they are
// scheduled: when the stamina will be full again (only with the push switch on
// and the stamina below its maximum), and 72, 120 and 168 hours after the
// player left. Each entry's condition and delay are evaluated anew each time
// the reminders are scheduled.
//
// Main thread only.

#include "engine/base/TimeSpan.h"

#include <functional>
#include <string>
#include <vector>

class ConfigNotifications {
public:
    class NotificationEntry {
    public:
        NotificationEntry(int id, std::string message, std::function<Engine::TimeSpan()> getTimeSpanFunc,
                          std::function<bool()> canExecutedFunc)
            : Id(id), Message(std::move(message)), GetTimeSpanFunc(std::move(getTimeSpanFunc)),
              CanExecutedFunc(std::move(canExecutedFunc)) {}

        int GetId() const { return Id; }
        const std::string& GetMessage() const { return Message; }
        Engine::TimeSpan GetTimeSpan() const { return GetTimeSpanFunc(); }
        bool CanExecuted() const { return CanExecutedFunc(); }

        int Id;
        std::string Message;
        std::function<Engine::TimeSpan()> GetTimeSpanFunc;
        std::function<bool()> CanExecutedFunc;
    };

    ConfigNotifications() = delete;

    // Built on first use, fixed for the run.
    static const std::vector<NotificationEntry>& NotificationEntries();

    static bool CanExecuted() { return true; }
    // The push switch of the local user data is on and the stamina is below its maximum.
    static bool CanExecutedMaxHealNotification();
    static std::function<Engine::TimeSpan()> GetTimeSpanFunc(Engine::TimeSpan iTimeSpan);
    // The time until the stamina is full again; logs it.
    static Engine::TimeSpan GetMaxHealTimeSpan();
};
