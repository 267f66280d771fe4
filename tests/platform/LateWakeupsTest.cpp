#include "platform/process/LateWakeups.h"

#include "platform/time/VirtualTime.h"

#include <glib.h>

#include <gtest/gtest.h>

namespace late_wakeups_test {

// The poll that the watch wraps stands in for the kernel's: it "sleeps" by moving
// virtual time on, as long as the case says the thread was away.
VirtualTime* time = nullptr;
double away = 0;

gint standInPoll(GPollFD*, guint, gint)
{
    time->advance(away);
    return 0;
}

struct PollCase {
    const char* name;
    int timeoutMs;
    double away;
    double late;
};

class LateWakeupsPolls : public testing::TestWithParam<PollCase> {};

TEST_P(LateWakeupsPolls, CountOnlyTheTimePastTheWakeUpAskedFor)
{
    const PollCase& c = GetParam();
    VirtualTime virtualTime;
    virtualTime.install();
    time = &virtualTime;
    away = c.away;
    // One context for the whole process, as the watch is set once.
    static GMainContext* const context = [] {
        GMainContext* made = g_main_context_new();
        g_main_context_set_poll_func(made, standInPoll);
        LateWakeups::watch(made);
        return made;
    }();
    const GPollFunc poll = g_main_context_get_poll_func(context);
    ASSERT_NE(poll, standInPoll);

    const double before = LateWakeups::seconds();
    GPollFD unused{};
    poll(&unused, 0, c.timeoutMs);
    EXPECT_NEAR(LateWakeups::seconds() - before, c.late, 1e-9);
    time = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, LateWakeupsPolls,
    testing::Values(PollCase{"WokenWhenDue", 4, 0.004, 0}, PollCase{"WokenLate", 4, 0.0215, 0.0175},
                    PollCase{"WokenEarlyByADescriptor", 4, 0.001, 0}, PollCase{"WaitingWithoutEnd", -1, 0.5, 0},
                    PollCase{"NotToWaitButBackLate", 0, 0.003, 0.003}),
    [](const testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

}  // namespace late_wakeups_test
