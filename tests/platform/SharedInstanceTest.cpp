/*
 * Checks SharedInstance, a process-wide slot per type that holds an installed instance or, when
 * none is installed, a built-in one from fallback(). A Scope installs an instance for its lifetime
 * and then restores whatever was installed before it. uninstall removes an instance only if it is
 * the one installed. The fixture clears the slot after each test, so no test sees another's
 * instance.
 */
#include "platform/SharedInstance.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

struct Service {
    explicit Service(int id) : id(id) {}
    int id;
};

// A second service, to show that each type has a slot of its own.
struct OtherService {
    int id = 0;
};

int builtInsMade = 0;

} // namespace

template <>
Service& SharedInstance<Service>::fallback()
{
    // A function-local static, built on the first call only; the comma operator counts that
    // construction.
    static Service builtIn = (++builtInsMade, Service(0));
    return builtIn;
}

namespace {

using Shared = SharedInstance<Service>;

class SharedInstanceTest : public ::testing::Test {
protected:
    // The slot outlives the fixture, so it is cleared before the members a and b are destroyed.
    ~SharedInstanceTest() override { Shared::install(nullptr); }
    Service a{1};
    Service b{2};
};

TEST_F(SharedInstanceTest, IsTheInstalledInstanceElseTheBuiltInOneMadeOnFirstUse)
{
    ASSERT_EQ(Shared::installed(), nullptr);
    const int madeBefore = builtInsMade;  // 0 unless an earlier test in this process needed it
    Shared::install(&a);
    EXPECT_EQ(&Shared::current(), &a);
    EXPECT_EQ(builtInsMade, madeBefore) << "an installed instance leaves the built-in one unmade";

    Shared::install(nullptr);
    EXPECT_EQ(Shared::installed(), nullptr);
    EXPECT_EQ(Shared::current().id, 0);
    EXPECT_EQ(&Shared::current(), &Shared::current());
    // One, because the static is built at most once in the process, whichever test needed it
    // first.
    EXPECT_EQ(builtInsMade, 1) << "the built-in instance is made once";
}

TEST_F(SharedInstanceTest, ScopesPutBackWhatWasInstalledBeforeThem)
{
    // What was installed when the outer scope began: nothing, or a plain install.
    for (Service* before : {static_cast<Service*>(nullptr), &b}) {
        SCOPED_TRACE(before ? "over an installed instance" : "over nothing");
        Shared::install(before);
        {
            Shared::Scope outer(a);
            EXPECT_EQ(Shared::installed(), &a);
            {
                Service inner(3);
                // Nested scopes unwind in reverse: the inner one gives back a, and the outer one
                // gives back before.
                Shared::Scope innerScope(inner);
                EXPECT_EQ(Shared::installed(), &inner);
            }
            EXPECT_EQ(Shared::installed(), &a);
        }
        EXPECT_EQ(Shared::installed(), before);
    }
}

TEST_F(SharedInstanceTest, UninstallTakesOutOnlyTheGivenInstance)
{
    struct Case {
        const char* name;
        Service* installed;
        Service* leaving;
        Service* expected;
    };
    // Only an instance that is the installed one is taken out; any other leaves the slot as it
    // was.
    const Case cases[] = {
        {"the installed one leaves", &a, &a, nullptr},
        {"another one leaves", &a, &b, &a},
        {"one leaves while none is installed", nullptr, &a, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shared::install(c.installed);
        Shared::uninstall(*c.leaving);
        EXPECT_EQ(Shared::installed(), c.expected);
    }
}

TEST_F(SharedInstanceTest, EachTypeHasItsOwnSlot)
{
    OtherService other;
    // Installing an OtherService leaves the Service slot empty, and installing a Service leaves
    // the OtherService slot alone.
    SharedInstance<OtherService>::Scope otherInstalled(other);
    EXPECT_EQ(Shared::installed(), nullptr);
    Shared::Scope installed(a);
    EXPECT_EQ(SharedInstance<OtherService>::installed(), &other);
}

TEST_F(SharedInstanceTest, AnotherThreadReadsTheInstalledInstance)
{
    Shared::Scope installed(a);
    std::optional<int> seen;
    // The installed instance is seen from another thread as well.
    std::thread worker([&] { seen = Shared::current().id; });
    worker.join();
    EXPECT_EQ(seen, 1);
}

} // namespace
