#pragma once
// The developer clock: accounts that the server gives a fixed test time see that
// instant from every clock, and it does not advance.
//
// The fake-time text is the account model's FakeTime (empty for ordinary accounts),
// read at every reading, so a change of account takes effect at once. Developer
// tools and tests may read it from a source of their own instead.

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

    // Replaces where the fake-time text comes from; an empty source restores the
    // account model's.
    static void SetTextSource(TextSource source);
    // The current fake-time text.
    static std::string Text();
    // The current fake time, when the text parses as a date-time.
    static std::optional<Engine::DateTime> Parsed();
};

} // namespace App
