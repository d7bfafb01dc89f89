#pragma once
// The developer clock: accounts that the server gives a fixed test time see that
// instant from every clock, and it does not advance.
//
// The fake-time text is the account's (empty for ordinary accounts). It is read
// through a source installed by whoever owns the account record, at every reading,
// so a change of account takes effect at once; developer tools may install their
// own. With no source installed there is no fake time.

#include "src/App/Time/IDateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace App {

class FakeTime final : public IDateTime {
public:
    using TextSource = std::function<std::string()>;

    // The fake time while the fake-time text parses as a date-time, otherwise the
    // server-synchronised time of App::DateTime.
    Engine::DateTime Now() const override;

    // Installs where the fake-time text comes from; an empty source removes it.
    static void SetTextSource(TextSource source);
    // The current fake-time text; empty without a source.
    static std::string Text();
    // The current fake time, when the text parses as a date-time.
    static std::optional<Engine::DateTime> Parsed();
};

} // namespace App
