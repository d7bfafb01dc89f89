/*
 * Tests the fake-time text at each call and hands the caller a newly made clock to own.
 */
#include "src/App/Time/DateTimeProvider.h"

#include "src/App/Time/DateTime.h"
#include "src/App/Time/FakeTime.h"

namespace App {

std::unique_ptr<IDateTime> DateTimeProvider::Get() const {
    if (FakeTime::Parsed()) return std::make_unique<FakeTime>();
    return std::make_unique<DateTime>();
}

} // namespace App
