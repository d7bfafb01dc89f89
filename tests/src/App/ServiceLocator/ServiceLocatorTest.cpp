/*
 * Pins down the contract of the locator registry and of the provider that lists locators. Each
 * locator maps a service type either to one plain entry or to a table of keyed entries, and misuse
 * surfaces as distinct exception types. Create adds a locator to the provider's shared list, which
 * keeps it alive and is searched oldest first by class or marker interface. Dispose takes it off
 * that list and empties its registry. Since the list is shared by the tests, each fixture run
 * checks that it starts empty and clears it at the end.
 */
#include "src/App/ServiceLocator/ServiceLocatorBase.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ServiceLocator::Create;
using ServiceLocator::IServiceLocator;
using ServiceLocator::ServiceLocatorBase;
using ServiceLocator::ServiceLocatorProvider;

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class IFarewell {
public:
    virtual ~IFarewell() = default;
};

// Having two interfaces lets one object be registered under both. The IFarewell part is a separate
// base subobject, so tests cast before comparing raw pointers.
class Greeter : public IGreeter, public IFarewell {
public:
    explicit Greeter(std::string text = "hello") : m_text(std::move(text)) {}
    std::string Greet() const override { return m_text; }

private:
    std::string m_text;
};

// Both enumerations start at 0, so BattleStart and Ally differ as keys only by their type.
enum class UpdateType { BattleStart = 0, BattleStartAnimationComplete = 1 };
enum class Affiliation { Ally = 0, Enemy = 1 };

// Two unmarked classes with equal content, used to show that the provider tells locators apart by
// class.
class PlainLocator : public ServiceLocatorBase<> {};
class OtherLocator : public ServiceLocatorBase<> {};

class IFeatureLocator : public virtual IServiceLocator {};
// A marked locator names the marker twice: as the template argument, and as a base that it really
// implements.
class FeatureLocator : public ServiceLocatorBase<IFeatureLocator>, public IFeatureLocator {};
// Shares the marker with FeatureLocator, so lookups and disposal by marker concern both classes.
class SecondFeatureLocator : public ServiceLocatorBase<IFeatureLocator>, public IFeatureLocator {};
// Claims the marker in its base but does not implement it.
class NotAFeatureLocator : public ServiceLocatorBase<IFeatureLocator> {};

class LocatorTest : public ::testing::Test {
protected:
    // Stops a test at once if a locator is still listed from before, since the oldest match would
    // win and distort its results.
    void SetUp() override { ASSERT_EQ(ServiceLocatorProvider::Resolve<IServiceLocator>(), nullptr); }
    void TearDown() override { ServiceLocatorProvider::UnRegister<IServiceLocator>(); }
};

TEST_F(LocatorTest, ResolvesWhatWasRegisteredByInterface) {
    auto locator = Create<PlainLocator>();
    auto greeter = std::make_shared<Greeter>();
    locator->Register<IGreeter>(greeter);
    locator->Register<IFarewell>(greeter);
    // The concrete class is a third service type, independent of the two interfaces registered
    // above. Its null is a real entry, so resolving it does not throw as a missing type would.
    locator->Register<Greeter>(nullptr);

    EXPECT_EQ(locator->Resolve<IGreeter>(), greeter);
    // The cast yields the address of the IFarewell part, so this also checks that the pointer was
    // converted properly on its way through the registry.
    EXPECT_EQ(locator->Resolve<IFarewell>().get(), static_cast<IFarewell*>(greeter.get()));
    EXPECT_EQ(locator->Resolve<Greeter>(), nullptr); // a registered null resolves as null
}

TEST_F(LocatorTest, KeyedServicesAreFoundByKeyValueAndKeyType) {
    auto locator = Create<PlainLocator>();
    auto start = std::make_shared<Greeter>("start");
    auto complete = std::make_shared<Greeter>("complete");
    // Several entries of one service type can coexist as long as their keys differ.
    locator->Register<IGreeter>(UpdateType::BattleStart, start);
    locator->Register<IGreeter>(UpdateType::BattleStartAnimationComplete, complete);
    // Another service type may use another kind of key, here a string, without disturbing the
    // IGreeter entries.
    locator->Register<IFarewell>(std::string("named"), start);
    locator->Register<IFarewell>(std::string("empty"), nullptr);

    EXPECT_EQ(locator->Resolve<IGreeter>(UpdateType::BattleStart), start);
    EXPECT_EQ(locator->Resolve<IGreeter>(UpdateType::BattleStartAnimationComplete), complete);
    EXPECT_EQ(locator->Resolve<IFarewell>(std::string("named")).get(), static_cast<IFarewell*>(start.get()));
    EXPECT_EQ(locator->Resolve<IFarewell>(std::string("empty")), nullptr);
    // Same number, other enumeration: another key.
    EXPECT_THROW(locator->Resolve<IGreeter>(Affiliation::Ally), Engine::KeyNotFoundException);
    // A bare int 0 has the same value as BattleStart but is yet another key type, so nothing is
    // found.
    EXPECT_THROW(locator->Resolve<IGreeter>(0), Engine::KeyNotFoundException);
}

enum class Failure { DuplicateKey, KeyNotFound, InvalidCast };

// Turns the dynamic type of the exception into a plain value that the case table can state as its
// expectation.
Failure Classify(const std::exception& error) {
    if (dynamic_cast<const Engine::DuplicateKeyException*>(&error)) return Failure::DuplicateKey;
    if (dynamic_cast<const Engine::KeyNotFoundException*>(&error)) return Failure::KeyNotFound;
    if (dynamic_cast<const Engine::InvalidCastException*>(&error)) return Failure::InvalidCast;
    throw error;
}

TEST_F(LocatorTest, MisuseFailsWithTheKindOfError) {
    using Step = std::function<void(IServiceLocator&)>;
    const auto greeter = std::make_shared<Greeter>();
    // The lambdas capture by value, so each step holds its own shared reference to the greeter.
    const Step plain = [=](IServiceLocator& l) { l.Register<IGreeter>(greeter); };
    const Step keyed = [=](IServiceLocator& l) { l.Register<IGreeter>(Affiliation::Ally, greeter); };
    struct Case {
        const char* name;
        std::vector<Step> before;
        Step action;
        Failure expected;
    };
    // The two mixed cases differ on purpose. A plain registration fails as a duplicate whenever
    // the type is taken, even by keyed entries. A keyed one needs the type's entry to be a key
    // table, so meeting a plain entry is an invalid cast. Resolving with a key gives KeyNotFound
    // both when the type is absent and when only the key is.
    const std::vector<Case> cases = {
        {"plain twice", {plain}, plain, Failure::DuplicateKey},
        {"same key twice", {keyed}, keyed, Failure::DuplicateKey},
        {"plain after keyed", {keyed}, plain, Failure::DuplicateKey},
        {"keyed after plain", {plain}, keyed, Failure::InvalidCast},
        {"resolve never registered", {}, [](IServiceLocator& l) { (void)l.Resolve<IGreeter>(); }, Failure::KeyNotFound},
        {"resolve keyed type without key",
         {keyed},
         [](IServiceLocator& l) { (void)l.Resolve<IGreeter>(); },
         Failure::InvalidCast},
        {"resolve plain type with key",
         {plain},
         [](IServiceLocator& l) { (void)l.Resolve<IGreeter>(Affiliation::Ally); },
         Failure::InvalidCast},
        {"resolve key never used",
         {keyed},
         [](IServiceLocator& l) { (void)l.Resolve<IGreeter>(Affiliation::Enemy); },
         Failure::KeyNotFound},
        {"resolve keyed type never registered",
         {},
         [](IServiceLocator& l) { (void)l.Resolve<IGreeter>(Affiliation::Ally); },
         Failure::KeyNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh locator for each case keeps earlier registrations from causing the error under
        // test.
        auto locator = Create<PlainLocator>();
        // The preparation runs outside the try block, so an exception here fails the test instead
        // of passing for the expected one.
        for (const auto& step : c.before) step(*locator);
        try {
            c.action(*locator);
            ADD_FAILURE() << "no error";
        } catch (const Engine::Exception& error) {
            EXPECT_EQ(Classify(error), c.expected) << error.what();
        }
        // The provider also holds the locator, so letting the local pointer go would not be enough
        // to remove it.
        locator->Dispose();
    }
}

TEST_F(LocatorTest, AFailedRegistrationKeepsWhatWasThere) {
    auto locator = Create<PlainLocator>();
    auto first = std::make_shared<Greeter>("first");
    locator->Register<IGreeter>(first);
    // The rejected greeter is a different object, so the resolve below would reveal an overwrite.
    EXPECT_THROW(locator->Register<IGreeter>(std::make_shared<Greeter>("second")), Engine::DuplicateKeyException);
    EXPECT_THROW(locator->Register<IGreeter>(UpdateType::BattleStart, first), Engine::InvalidCastException);
    EXPECT_EQ(locator->Resolve<IGreeter>(), first);

    // A keyed registration whose key is taken leaves the table and its first entry.
    locator->Register<IFarewell>(UpdateType::BattleStart, first);
    // Null is passed on purpose: had it replaced the entry, the next line would get null instead
    // of first.
    EXPECT_THROW(locator->Register<IFarewell>(UpdateType::BattleStart, nullptr), Engine::DuplicateKeyException);
    EXPECT_EQ(locator->Resolve<IFarewell>(UpdateType::BattleStart).get(), static_cast<IFarewell*>(first.get()));
}

TEST_F(LocatorTest, ProviderReturnsTheOldestLocatorOfAClassOrMarker) {
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), nullptr);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<IFeatureLocator>(), nullptr);

    // Created before the rest, which makes it the oldest locator overall and the answer to the
    // IServiceLocator lookup below.
    auto other = Create<OtherLocator>();
    auto first = Create<PlainLocator>();
    auto second = Create<PlainLocator>();
    // The only locator here with the marker, so the IFeatureLocator lookup must find it although
    // three others are older.
    auto feature = Create<SecondFeatureLocator>();
    auto firstGreeter = std::make_shared<Greeter>("first");
    auto secondGreeter = std::make_shared<Greeter>("second");
    first->Register<IGreeter>(firstGreeter);
    second->Register<IGreeter>(secondGreeter); // the same interface in another locator is fine
    feature->Register<IGreeter>(secondGreeter);

    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), first);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>()->Resolve<IGreeter>(), firstGreeter);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<OtherLocator>(), other);
    // All listed locators match IServiceLocator, so age alone decides.
    EXPECT_EQ(ServiceLocatorProvider::Resolve<IServiceLocator>().get(), static_cast<IServiceLocator*>(other.get()));
    // Found by its marker, and usable through it.
    ASSERT_NE(ServiceLocatorProvider::Resolve<IFeatureLocator>(), nullptr);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<IFeatureLocator>()->Resolve<IGreeter>(), secondGreeter);

    // With the oldest gone, the lookup moves on to the next PlainLocator in order of creation.
    first->Dispose();
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), second);
}

TEST_F(LocatorTest, DisposingAPlainLocatorRemovesOnlyItselfAndEmptiesIt) {
    auto first = Create<PlainLocator>();
    auto second = Create<PlainLocator>();
    first->Register<IGreeter>(std::make_shared<Greeter>());

    // The local pointer keeps the object alive after it leaves the list, which is what allows the
    // calls below.
    first->Dispose();
    first->Dispose(); // harmless: finds nothing to remove

    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), second);
    // The emptied registry throws as for a type never registered; it does not return null.
    EXPECT_THROW(first->Resolve<IGreeter>(), Engine::KeyNotFoundException);
    // Still usable directly by its holder, but not listed again.
    first->Register<IGreeter>(std::make_shared<Greeter>());
    EXPECT_NE(first->Resolve<IGreeter>(), nullptr);
    second->Dispose();
    // If the new registration had listed first again, this lookup would find it once second is
    // gone.
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), nullptr);
}

// Contrast with the plain locator above: a marker makes disposal act on the whole group in the
// provider, though not on the other members' registries.
TEST_F(LocatorTest, DisposingAMarkedLocatorRemovesEveryLocatorWithItsMarker) {
    auto plain = Create<PlainLocator>();
    auto first = Create<FeatureLocator>();
    auto second = Create<SecondFeatureLocator>();
    auto greeter = std::make_shared<Greeter>();
    first->Register<IGreeter>(greeter);
    second->Register<IGreeter>(greeter);

    first->Dispose();

    EXPECT_EQ(ServiceLocatorProvider::Resolve<IFeatureLocator>(), nullptr);
    // The second locator was never disposed itself, yet a lookup by its own class fails too,
    // because it left the list along with its marker group.
    EXPECT_EQ(ServiceLocatorProvider::Resolve<SecondFeatureLocator>(), nullptr);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), plain);
    // Only the disposed locator's own registry is emptied.
    EXPECT_THROW(first->Resolve<IGreeter>(), Engine::KeyNotFoundException);
    EXPECT_EQ(second->Resolve<IGreeter>(), greeter);
}

// The class compiles, so the missing marker shows up only when Create runs. The second check makes
// sure that the failed creation left no entry behind.
TEST_F(LocatorTest, AMarkedLocatorThatLacksItsMarkerIsNeverListed) {
    EXPECT_THROW(Create<NotAFeatureLocator>(), Engine::InvalidCastException);
    EXPECT_EQ(ServiceLocatorProvider::Resolve<IServiceLocator>(), nullptr);
}

// A service that looks back into the provider while it is destroyed.
class Watcher : public IGreeter {
public:
    explicit Watcher(std::vector<std::string>& log) : m_log(log) {}
    // Records whether a PlainLocator can still be found at the moment the service dies, which
    // exposes the order of steps inside Dispose.
    ~Watcher() override { m_log.push_back(ServiceLocatorProvider::Resolve<PlainLocator>() ? "listed" : "unlisted"); }
    std::string Greet() const override { return {}; }

private:
    // Held by reference, so the vector must outlive the watcher.
    std::vector<std::string>& m_log;
};

TEST_F(LocatorTest, TheProviderKeepsListedLocatorsAliveUntilDisposed) {
    std::vector<std::string> log;
    std::weak_ptr<PlainLocator> weak;
    {
        auto locator = Create<PlainLocator>();
        locator->Register<IGreeter>(std::make_shared<Watcher>(log));
        weak = locator;
    }
    // Nobody but the provider holds it: a scene locator lives like this.
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), weak.lock());

    // The temporary pointer returned by Resolve keeps the locator alive until this statement ends,
    // even after the provider has dropped it.
    ServiceLocatorProvider::Resolve<PlainLocator>()->Dispose();

    EXPECT_TRUE(weak.expired());
    // The text "unlisted" means that the locator left the provider before its services were
    // destroyed, so a service's destructor cannot find its dying locator. The single entry also
    // shows that the watcher ended once.
    EXPECT_EQ(log, std::vector<std::string>{"unlisted"});
}

// Listing is done by Create and not by construction, so make_shared yields a registry that the
// provider does not know.
TEST_F(LocatorTest, ALocatorNotMadeByCreateIsAPlainRegistry) {
    auto locator = std::make_shared<PlainLocator>();
    locator->Register<IGreeter>(std::make_shared<Greeter>());
    EXPECT_EQ(ServiceLocatorProvider::Resolve<PlainLocator>(), nullptr);
    // Disposing works without a listing too; there is simply nothing to take off the provider's
    // list.
    locator->Dispose();
    locator.reset();
    EXPECT_EQ(ServiceLocatorProvider::Resolve<IServiceLocator>(), nullptr);
}

} // namespace
