#include "platform/files/Defaults.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/screen/ReduceMotion.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace reduce_motion_test {

TEST(ReduceMotionTest, ReadsTheGlobalFlagEachTimeAndTellsOfTurns)
{
    TestEnvironment env;
    Defaults& defaults = env.defaults();
    // A desktop that says nothing: no portal on this connection.
    DesktopSettings silentDesktop{QDBusConnection(QStringLiteral("no desktop"))};
    const SharedInstance<DesktopSettings>::Scope silentDesktopInstalled(silentDesktop);
    ReduceMotion reduceMotion;  // observes the standard store
    QSignalSpy spy(&reduceMotion, &ReduceMotion::changed);
    EXPECT_FALSE(ReduceMotion::isEnabled());

    const struct {
        QString domain;
        QVariant value;
        bool enabled;
        QList<QVariant> heard;  // what changed() says, if anything
    } steps[] = {
        {Defaults::applicationDomain, true, false, {}},  // only the global domain counts
        {Defaults::globalDomain, "yes", false, {}},      // not a flag: off
        {Defaults::globalDomain, true, true, {true}},
        {Defaults::globalDomain, qint64(1), false, {false}},
        {Defaults::globalDomain, false, false, {}},  // a new value, but still off
        {Defaults::globalDomain, true, true, {true}},
        {Defaults::globalDomain, QVariant(), false, {false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.domain.toStdString() + " " + step.value.toString().toStdString());
        spy.clear();
        defaults.setValueIn(step.domain, ReduceMotion::key, step.value);
        EXPECT_EQ(ReduceMotion::isEnabled(defaults), step.enabled);
        EXPECT_EQ(reduceMotion.enabled(), step.enabled);
        EXPECT_EQ(spy.count() ? spy.takeFirst() : QList<QVariant>{}, step.heard);
    }
}

} // namespace reduce_motion_test
