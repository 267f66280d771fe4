#include "platform/desktop/PowerEvents.h"
#include "platform/desktop/SleepInhibitor.h"

#include <QtGlobal>

#include <gtest/gtest.h>

namespace power_services_test {

// Without a system bus (the address points nowhere) the logind services report
// themselves unavailable, and the hold still follows begin() and end().
TEST(LogindServices, WithoutASystemBusNothingFails)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/mivaro-test-bus");
    LogindPowerEvents events;
    EXPECT_FALSE(events.available());

    LogindSleepInhibitor inhibitor;
    EXPECT_FALSE(inhibitor.available());
    inhibitor.begin(QStringLiteral("Mivaro alarm is set"));
    inhibitor.begin(QStringLiteral("Mivaro alarm is set"));
    EXPECT_TRUE(inhibitor.held());
    inhibitor.end();
    EXPECT_FALSE(inhibitor.held());
    inhibitor.end();
    EXPECT_FALSE(inhibitor.held());
}

} // namespace power_services_test
