/*
 * Checks how User takes over identity, creation date and fake time from answers of different
 * shapes. The record types are local to the tests, so ReflectionResponseUserData and
 * ReflectionResponseData have to be templates that read members by name; the first takes the user
 * record itself, the second a result that holds one. User id, uuid and hash are required together,
 * and without one of them the whole answer is dropped. Once they are present, an absent fake time
 * clears the old one, while an unreadable date keeps it.
 */
#include "src/Data/UserModel/User.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Quarn::Domain::UserModel::User;

// Records shaped like the user answer, with plain and optional texts.
struct PlainUser {
    std::string UserId, Uuid, UidHash, Password, FakeTime, CreatedAt;
};
// The members keep PlainUser's names, which the reflection reads, and its order, because the tests
// fill both by position. An absent text is std::nullopt, distinct from an empty one.
struct OptionalUser {
    std::optional<std::string> UserId, Uuid, UidHash, Password, FakeTime, CreatedAt;
};
// The result's member must be called User in both holders; in the pointer form it can also be
// null, meaning an answer without a user.
struct DataByValue {
    PlainUser User;
};
struct DataByPointer {
    std::shared_ptr<OptionalUser> User;
};

// Every part of the default date is different, so a swapped month and day or hour and minute would
// show. The empty default for fakeTime means no fake time.
PlainUser Answer(std::string fakeTime = "", std::string createdAt = "2023-04-05 06:07:08") {
    return PlainUser{"1001", "uuid-a", "hash-a", "secret", std::move(fakeTime), std::move(createdAt)};
}

TEST(User, StartsEmpty) {
    User user;
    EXPECT_EQ(user.UserId.Value(), "");
    EXPECT_EQ(user.Uuid.Value(), "");
    EXPECT_EQ(user.UidHash.Value(), "");
    // MinValue marks a start date that no answer has set yet.
    EXPECT_EQ(user.PlayStartDate.Value(), Engine::DateTime::MinValue);
    EXPECT_EQ(user.FakeTime, "");
    EXPECT_EQ(&User::Instance(), &User::Instance());
}

TEST(User, TakesOverTheIdentityInOrder) {
    User user;
    std::vector<std::string> changes;
    auto a = user.UserId.Subscribe([&](const std::string& v) { changes.push_back("UserId=" + v); });
    auto b = user.Uuid.Subscribe([&](const std::string& v) { changes.push_back("Uuid=" + v); });
    auto c = user.UidHash.Subscribe([&](const std::string& v) { changes.push_back("UidHash=" + v); });
    // Drops whatever arrived during subscription, so the list holds only what the answer causes,
    // in the order id, uuid, hash.
    changes.clear();

    const PlainUser answer = Answer("2030-01-01 00:00:00");
    user.ReflectionResponseUserData(&answer);
    EXPECT_EQ(changes, (std::vector<std::string>{"UserId=1001", "Uuid=uuid-a", "UidHash=hash-a"}));
    EXPECT_EQ(user.PlayStartDate.Value(), Engine::DateTime(2023, 4, 5, 6, 7, 8));
    EXPECT_EQ(user.FakeTime, "2030-01-01 00:00:00");
}

TEST(User, AnIncompleteAnswerChangesNothing) {
    struct Case {
        const char* what;
        OptionalUser answer;
    };
    // Each row lacks just one required text, either empty or absent, and has new values everywhere
    // else. A partial takeover would show up as 2002, uuid-b, hash-b or the 2040 fake time, so all
    // three must be checked before the first write.
    const Case cases[] = {
        {"empty hash", {"2002", "uuid-b", "", {}, "2040-01-01 00:00:00", "2024-01-01 00:00:00"}},
        {"absent hash", {"2002", "uuid-b", std::nullopt, {}, "2040-01-01 00:00:00", "2024-01-01 00:00:00"}},
        {"empty user id", {"", "uuid-b", "hash-b", {}, "2040-01-01 00:00:00", "2024-01-01 00:00:00"}},
        {"absent uuid", {"2002", std::nullopt, "hash-b", {}, "2040-01-01 00:00:00", "2024-01-01 00:00:00"}},
    };
    for (const Case& c : cases) {
        User user;
        const PlainUser first = Answer("2030-01-01 00:00:00");
        user.ReflectionResponseUserData(&first);
        user.ReflectionResponseUserData(&c.answer);
        EXPECT_EQ(user.UserId.Value(), "1001") << c.what;
        EXPECT_EQ(user.Uuid.Value(), "uuid-a") << c.what;
        EXPECT_EQ(user.UidHash.Value(), "hash-a") << c.what;
        EXPECT_EQ(user.FakeTime, "2030-01-01 00:00:00") << c.what;
        EXPECT_EQ(user.PlayStartDate.Value(), Engine::DateTime(2023, 4, 5, 6, 7, 8)) << c.what;
    }
    User user;
    // A null record, a null result and a result whose user pointer is null are all ignored without
    // touching the user.
    user.ReflectionResponseUserData(static_cast<const PlainUser*>(nullptr));
    user.ReflectionResponseData(static_cast<const DataByValue*>(nullptr));
    const DataByPointer withoutUser;
    user.ReflectionResponseData(&withoutUser);
    EXPECT_EQ(user.UserId.Value(), "");
}

TEST(User, ALaterAnswerWithoutFakeTimeSwitchesItOff) {
    User user;
    const PlainUser withFake = Answer("2030-01-01 00:00:00");
    user.ReflectionResponseUserData(&withFake);
    // With the identity complete, an absent fake time is an answer in itself and switches the old
    // one off. In an incomplete answer the same field would change nothing.
    OptionalUser withoutFake{"1001", "uuid-a", "hash-a", {}, std::nullopt, "2023-04-05 06:07:08"};
    user.ReflectionResponseUserData(&withoutFake);
    EXPECT_EQ(user.FakeTime, "");
}

TEST(User, AnUnreadableCreationDateKeepsTheKnownDate) {
    User user;
    const PlainUser first = Answer();
    user.ReflectionResponseUserData(&first);
    PlainUser second = Answer("", "not a date");
    // The new uuid shows that the answer was accepted and only its date was skipped; with the old
    // uuid, a refused answer would look the same.
    second.Uuid = "uuid-c";
    user.ReflectionResponseUserData(&second);
    EXPECT_EQ(user.Uuid.Value(), "uuid-c");
    EXPECT_EQ(user.PlayStartDate.Value(), Engine::DateTime(2023, 4, 5, 6, 7, 8));
}

TEST(User, ReadsTheAnswersResultHoldingItsUserEitherWay) {
    User user;
    const DataByValue byValue{Answer()};
    user.ReflectionResponseData(&byValue);
    EXPECT_EQ(user.UserId.Value(), "1001");

    DataByPointer byPointer;
    // The two empty braces leave password and fake time absent, which does not make the answer
    // incomplete. New values in every identity text and a leap-day date show that it replaces the
    // first.
    byPointer.User =
        std::make_shared<OptionalUser>(OptionalUser{"3003", "uuid-d", "hash-d", {}, {}, "2020-02-29 00:00:00"});
    user.ReflectionResponseData(&byPointer);
    EXPECT_EQ(user.UserId.Value(), "3003");
    EXPECT_EQ(user.PlayStartDate.Value(), Engine::DateTime(2020, 2, 29, 0, 0, 0));
}

} // namespace
