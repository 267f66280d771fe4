// The settings window's page switch: the page shown stays until the one asked for
// is made, a run of navigation ends on the last page asked, and a window waiting to
// show hears once the page asked for shows.

#include "FakeLoginItem.h"

#include "presenters/settings/SettingsModel.h"
#include "presenters/settings/SettingsPageSwitch.h"

#include "support/TestEnvironment.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace settings_page_switch_test {

// Returns the page's position in allSettingsPages() as an int, so it compares directly with
// shownIndex() and makingIndex(), where -1 stands for no page.
int index(SettingsPage page)
{
    return int(allSettingsPages().indexOf(page));
}

// Members are built in declaration order, so the environment and login item exist before the model
// reads them, and the model exists before `pages` is built on it.
class SettingsPageSwitchTest : public ::testing::Test {
protected:
    TestEnvironment environment;
    FakeLoginItem login;
    SettingsModel model{login, environment.defaults(), [] { return true; }};
    SettingsPageSwitch pages{model};
};

TEST_F(SettingsPageSwitchTest, ThePageShownStaysUntilTheOneAskedIsMadeAndNavigationEndsOnTheLastAsked)
{
    // Indexes are taken once, so the expected values in the case table read as page names.
    const int general = index(SettingsPage::General), stats = index(SettingsPage::Stats),
              sound = index(SettingsPage::Sound), dials = index(SettingsPage::Dials);
    // One step is an action followed by the shown and making indexes expected right after it; a
    // making index of -1 means nothing is pending.
    struct Step {
        std::function<void(SettingsModel&, SettingsPageSwitch&)> act;
        int shown;
        int making;
    };
    // A request goes through the model, not the switch, so each case also checks that the switch
    // picks up model changes by itself.
    const auto ask = [](SettingsPage page) {
        return [page](SettingsModel& model, SettingsPageSwitch&) { model.setPage(page); };
    };
    // Reports that the view has finished building the page at the given index, whether or not that
    // page is still the one asked for.
    const auto made = [](int page) { return [page](SettingsModel&, SettingsPageSwitch& switcher) { switcher.made(page); }; };
    // In the last case, setPage(std::nullopt) puts General in the making while Sound stays shown,
    // and General shows only once it is made.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"one page made, then shown", {{ask(SettingsPage::Stats), general, stats}, {made(stats), stats, -1}}},
        {"another page asked while one is made: the last asked is made, the first's end ignored",
         {{ask(SettingsPage::Stats), general, stats},
          {ask(SettingsPage::Sound), general, sound},
          {made(stats), general, sound},
          {made(sound), sound, -1}}},
        {"back to the page shown while another is made: nothing in the making",
         {{ask(SettingsPage::Stats), general, stats}, {ask(SettingsPage::General), general, -1}, {made(stats), general, -1}}},
        {"the page shown made again changes nothing",
         {{made(general), general, -1}, {ask(SettingsPage::Dials), general, dials}, {made(general), general, dials},
          {made(dials), dials, -1}}},
        {"no page at all shows General", {{ask(SettingsPage::Sound), general, sound}, {made(sound), sound, -1},
                                          {[](SettingsModel& model, SettingsPageSwitch&) { model.setPage(std::nullopt); }, sound, general},
                                          {made(general), general, -1}}},
    };
    // Each case starts from General in the model and a new switcher, so no state carries over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setPage(SettingsPage::General);
        SettingsPageSwitch switcher(model);
        // viewMade() comes before the steps, because only after it does an asked page wait for
        // made(); before it the shown page follows the model at once.
        switcher.viewMade();
        int steps = 0;
        for (const Step& step : c.steps) {
            // The step counter in the trace names which step of a case failed.
            SCOPED_TRACE(steps++);
            step.act(model, switcher);
            EXPECT_EQ(switcher.shownIndex(), step.shown);
            EXPECT_EQ(switcher.makingIndex(), step.making);
            // At every step, settled() must agree with there being no page in the making.
            EXPECT_EQ(switcher.settled(), step.making < 0);
        }
    }
}

TEST_F(SettingsPageSwitchTest, BeforeTheViewIsMadeThePageShownFollowsTheModelAtOnce)
{
    // No viewMade() has been called, so there is never a page in the making and each ask replaces
    // the shown page directly; of two asks, only the last remains.
    EXPECT_EQ(pages.shownIndex(), index(SettingsPage::General));
    model.setPage(SettingsPage::Stats);
    model.setPage(SettingsPage::Sleep);
    EXPECT_EQ(pages.shownIndex(), index(SettingsPage::Sleep));
    EXPECT_EQ(pages.makingIndex(), -1);
    // Made with the page asked before it: a switch made then starts on it.
    SettingsPageSwitch later(model);
    // The new switch takes the model's current page as its shown page, not General.
    EXPECT_EQ(later.shownIndex(), index(SettingsPage::Sleep));
}

TEST_F(SettingsPageSwitchTest, AWaitingWindowHearsOnceWhenThePageAskedShows)
{
    pages.viewMade();
    int told = 0;
    // With nothing in the making, the callback runs inside whenSettled() itself.
    pages.whenSettled([&] { ++told; });
    EXPECT_EQ(told, 1) << "nothing in the making: at once";

    model.setPage(SettingsPage::Stats);
    // This waiter is registered while Stats is being made, but Sound is asked next, so only
    // made(Sound) may run it; made(Stats) is ignored.
    pages.whenSettled([&] { ++told; });
    model.setPage(SettingsPage::Sound);
    pages.made(index(SettingsPage::Stats));
    EXPECT_EQ(told, 1) << "the page asked last is not made yet";
    pages.made(index(SettingsPage::Sound));
    EXPECT_EQ(told, 2);
    // The waiter was used up when Sound showed, so settling again on Dials leaves the count at 2.
    model.setPage(SettingsPage::Dials);
    pages.made(index(SettingsPage::Dials));
    EXPECT_EQ(told, 2) << "told once";

    // A view without slices makes the page while it hears of it: the state it reads
    // is whole, and the waiting are told then.
    QObject::connect(&pages, &SettingsPageSwitch::changed, &pages, [this] {
        if (pages.makingIndex() >= 0)
            pages.made(pages.makingIndex());
    });
    model.setPage(SettingsPage::Stats);
    pages.whenSettled([&] { ++told; });
    EXPECT_EQ(told, 3);
    EXPECT_EQ(pages.shownIndex(), index(SettingsPage::Stats));
    EXPECT_TRUE(pages.settled());
}

} // namespace settings_page_switch_test
