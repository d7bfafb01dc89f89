/*
 * Reads the fake-time text from a replaceable source, parses it anew at each reading and falls
 * back to the server-synchronised clock.
 */
#include "src/App/Time/FakeTime.h"

#include "engine/base/ProcessState.h"

#include "src/App/Time/DateTime.h"
#include "src/App/Time/ParseUtil.h"
#include "src/Data/UserModel/User.h"

#include <utility>

namespace App {

namespace {

FakeTime::TextSource& Source() {
    static Engine::ProcessGlobal<FakeTime::TextSource> source{"the fake time source"};
    return source.Get();
}

} // namespace

void FakeTime::SetTextSource(TextSource source) { Source() = std::move(source); }

std::string FakeTime::Text() {
    const TextSource& source = Source();
    return source ? source() : Quarn::Domain::UserModel::User::Instance().FakeTime;
}

std::optional<Engine::DateTime> FakeTime::Parsed() { return ParseUtil::TryParse(Text()); }

Engine::DateTime FakeTime::Now() const {
    // Parsed again although the provider has tested it: the text can change between Get() and
    // Now().
    if (const auto fake = Parsed()) return *fake;
    return DateTime().Now();
}

} // namespace App
