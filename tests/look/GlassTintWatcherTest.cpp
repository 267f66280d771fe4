/*
 * Checks that GlassTintWatcher copies the glass tint setting from Defaults into Appearance's
 * systemGlassTint. Values are clamped to 0...1, the application domain wins over the global one,
 * and a missing or text value leaves the default 0.1. Each write goes through defaults(), but the
 * new tint appears only after time.advance(0) lets the main queue run, so the checks read the
 * model on both sides of that call.
 */
#include "look/GlassTintWatcher.h"

#include "look/Appearance.h"
#include "platform/files/Defaults.h"
#include "platform/time/VirtualTime.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace glass_tint_watcher_test {

class GlassTintWatcherTest : public testing::Test {
protected:
    GlassTintWatcherTest() { time.install(); }

    Appearance& look() { return environment.appearance(); }
    Defaults& defaults() { return environment.defaults(); }

    VirtualTime time;
    TestEnvironment environment;
    // Built on the environment's own Appearance and Defaults, the same objects that look() and
    // defaults() return, so test writes reach this watcher.
    GlassTintWatcher watcher{environment.appearance(), environment.defaults()};
};

TEST_F(GlassTintWatcherTest, ChangeReachesTheLookModelClampedOnTheMainQueue)
{
    const struct {
        const char* name;
        QString domain;
        QVariant stored;
        double expected;
    } cases[] = {
        {"global", Defaults::globalDomain, 0.5, 0.5},
        {"above 1", Defaults::globalDomain, 1.7, 1.0},
        {"below 0", Defaults::globalDomain, -0.2, 0.0},
        {"the application's own domain first", Defaults::applicationDomain, 0.75, 0.75},
        {"an integer", Defaults::applicationDomain, qint64(1), 1.0},
        {"text", Defaults::applicationDomain, QStringLiteral("0.3"), 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the tint at 0.1, with the setting in neither domain.
        defaults().setValueIn(Defaults::applicationDomain, AppearanceKeys::glassTintKey, {});
        defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, {});
        // Advancing by zero runs queued work without moving the clock, so both removals are
        // applied and the 0.1 baseline holds whatever the previous case left.
        time.advance(0);
        ASSERT_EQ(look().systemGlassTint(), 0.1);

        defaults().setValueIn(c.domain, AppearanceKeys::glassTintKey, c.stored);
        EXPECT_EQ(look().systemGlassTint(), 0.1);  // not before the main queue's turn
        time.advance(0);
        // In the text case the string "0.3" is not read as a number, so the tint stays at the
        // default 0.1.
        EXPECT_EQ(look().systemGlassTint(), c.expected);
    }
}

TEST_F(GlassTintWatcherTest, RemovedSettingGivesTheDefaultTint)
{
    defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, 0.6);
    time.advance(0);
    ASSERT_EQ(look().systemGlassTint(), 0.6);

    defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, {});
    time.advance(0);
    EXPECT_EQ(look().systemGlassTint(), 0.1);
}

TEST_F(GlassTintWatcherTest, NotificationWithoutANewTintNotifiesNobody)
{
    defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, 1.7);
    time.advance(0);
    ASSERT_EQ(look().systemGlassTint(), 1.0);
    // The spy is attached after the first change, so only signals from the writes below are
    // counted.
    QSignalSpy changes(&look(), &Appearance::systemGlassTintChanged);

    // Another value that clamps the same; the same value in the domain read first;
    // other keys.
    defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, 2.5);
    defaults().setValueIn(Defaults::applicationDomain, AppearanceKeys::glassTintKey, 1.0);
    defaults().setValueIn(Defaults::globalDomain, QStringLiteral("NSGlassTint"), 0.3);
    defaults().setDouble(AppearanceKeys::customRampEndKey, 0.3);
    // One turn serves all four writes: global 2.5 clamps to 1.0, the application domain holds 1.0,
    // and the other two keys are not the tint key, so nothing moves.
    time.advance(0);
    EXPECT_EQ(look().systemGlassTint(), 1.0);
    EXPECT_EQ(changes.count(), 0);

    // A real change is told once.
    defaults().setValueIn(Defaults::applicationDomain, AppearanceKeys::glassTintKey, 0.25);
    time.advance(0);
    EXPECT_EQ(look().systemGlassTint(), 0.25);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace glass_tint_watcher_test
