// The warm-up's decisions: when it begins, one window after another, a window made
// before its turn skipped, one finished by an opening never waited for twice.

#include "ui/app/WindowWarmUp.h"

#include "platform/time/Clock.h"
#include "platform/time/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace window_warm_up_test {

// A window the warm-up makes: made already or not, and its `done` kept so the test
// says when it is made; `atOnce` reports within the begin, as a view already made does.
struct FakeWindow {
    bool made = false;
    bool atOnce = false;
    int begins = 0;
    std::vector<std::function<void()>> done;

    WindowWarmUp::Step step(const QString& name)
    {
        return {name, [this] { return made; },
                [this](std::function<void()> then) {
                    ++begins;
                    done.push_back(then);
                    if (atOnce) {
                        made = true;
                        then();
                    }
                }};
    }
    void finish()
    {
        made = true;
        for (const auto& then : done)
            then();
    }
};

class WindowWarmUpTest : public ::testing::Test {
protected:
    WindowWarmUpTest() { time.install(); }

    VirtualTime time;
    FakeWindow fullScreen;
    FakeWindow settings;
};

TEST_F(WindowWarmUpTest, BeginsAWhileAfterTheFirstFrameOneWindowAfterAnother)
{
    WindowWarmUp warmUp({fullScreen.step(QStringLiteral("fullScreen")), settings.step(QStringLiteral("settings"))});
    // No frame, no warm-up, however long.
    time.advance(60);
    EXPECT_TRUE(warmUp.begun().isEmpty());

    warmUp.firstFrameShown();
    time.advance(WindowWarmUp::secondsAfterFirstFrame - 0.01);
    EXPECT_TRUE(warmUp.begun().isEmpty());
    time.advance(0.01);
    EXPECT_EQ(warmUp.begun(), QStringList{QStringLiteral("fullScreen")});
    // The next waits for the one in hand, however long it takes.
    time.advance(60);
    EXPECT_EQ(settings.begins, 0);
    fullScreen.finish();
    EXPECT_EQ(settings.begins, 0) << "its own turn, not within the first's report";
    time.advance(0);
    EXPECT_EQ(warmUp.begun(), (QStringList{QStringLiteral("fullScreen"), QStringLiteral("settings")}));
    EXPECT_FALSE(warmUp.finished());
    settings.finish();
    EXPECT_TRUE(warmUp.finished());

    // A later frame begins nothing again.
    warmUp.firstFrameShown();
    time.advance(60);
    EXPECT_EQ(fullScreen.begins, 1);
    EXPECT_EQ(settings.begins, 1);
}

TEST_F(WindowWarmUpTest, WaitsOutALibraryOnItsWayAndAWhileAfterButNotForEver)
{
    struct Case {
        const char* name;
        double arrivesAfter;  // seconds after the first frame; below zero: never
        double begunAfter;    // when the first window is begun, at the latest
    };
    const Case cases[] = {
        {"arrived before the frame", -2, WindowWarmUp::secondsAfterFirstFrame},
        {"arriving within the first wait", 1.2,
         std::max(WindowWarmUp::secondsAfterFirstFrame, 1.2 + WindowWarmUp::busyCheckSeconds + WindowWarmUp::secondsAfterBusy)},
        {"arriving late", 10, 10 + WindowWarmUp::busyCheckSeconds + WindowWarmUp::secondsAfterBusy},
        {"never arriving", 1e9, WindowWarmUp::longestWaitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow window;
        WindowWarmUp warmUp({window.step(QStringLiteral("fullScreen"))});
        const double frameAt = Clock::shared().monotonic();
        warmUp.busy = [&] { return Clock::shared().monotonic() - frameAt < c.arrivesAfter; };
        warmUp.firstFrameShown();
        double begunAt = -1;
        for (int tick = 0; tick < 4000 && begunAt < 0; ++tick) {
            time.advance(0.01);
            if (window.begins > 0)
                begunAt = Clock::shared().monotonic() - frameAt;
        }
        ASSERT_GE(begunAt, 0);
        EXPECT_LE(begunAt, c.begunAfter + 0.02);
        // Never within a library's arrival or the while after it.
        if (c.arrivesAfter >= 0 && c.arrivesAfter < WindowWarmUp::longestWaitSeconds) {
            EXPECT_GE(begunAt, c.arrivesAfter + WindowWarmUp::secondsAfterBusy - 0.02);
        }
        EXPECT_GE(begunAt, WindowWarmUp::secondsAfterFirstFrame - 0.02);
    }
}

TEST_F(WindowWarmUpTest, AWindowMadeBeforeItsTurnIsSkippedAndNothingIsBegunTwice)
{
    struct Case {
        const char* name;
        bool fullScreenMade, settingsMade, fullScreenAtOnce;
        // Full screen reports a second time (its opening finished it, then the slices end).
        bool fullScreenTwice;
        QStringList begun;
    };
    const QString fs = QStringLiteral("fullScreen"), st = QStringLiteral("settings");
    const Case cases[] = {
        {"neither opened", false, false, false, false, {fs, st}},
        {"full screen opened first", true, false, false, false, {st}},
        {"settings opened first", false, true, false, false, {fs}},
        {"both opened", true, true, false, false, {}},
        {"full screen made at once", false, false, true, false, {fs, st}},
        {"full screen reported twice", false, false, false, true, {fs, st}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow full, set;
        full.made = c.fullScreenMade;
        full.atOnce = c.fullScreenAtOnce;
        set.made = c.settingsMade;
        WindowWarmUp warmUp({full.step(fs), set.step(st)});
        warmUp.firstFrameShown();
        time.advance(WindowWarmUp::secondsAfterFirstFrame);
        if (!full.made)
            full.finish();
        time.advance(0);
        if (c.fullScreenTwice) {
            full.finish();
            time.advance(0);
        }
        EXPECT_EQ(warmUp.begun(), c.begun);
        EXPECT_LE(full.begins, 1);
        EXPECT_LE(set.begins, 1);
        // Settings' turn ends only with its own report, never with full screen's late one.
        EXPECT_EQ(warmUp.finished(), set.made);
        if (!set.made)
            set.finish();
        time.advance(0);
        EXPECT_TRUE(warmUp.finished());
    }
}

TEST_F(WindowWarmUpTest, ATuneHoldsTheNextWindowAWhileButNotForEver)
{
    const double after = WindowWarmUp::secondsAfterBusy;
    struct Case {
        const char* name;
        std::vector<double> stirs;  // seconds after the first frame
        bool finishFullScreenAt4;   // full screen made 4 s after the frame
        double fullScreenBy, settingsBy;  // when each is begun, at the latest
        double fullScreenNotBefore, settingsNotBefore;
    };
    const double first = WindowWarmUp::secondsAfterFirstFrame;
    const Case cases[] = {
        {"no tune", {}, true, first, 4, first, 4},
        {"a tune before the warm-up is due", {2.0, 3.0}, true, 3.0 + after, 3.0 + after + 0.01, 3.0 + after, 3.0 + after},
        {"a tune as full screen is made", {3.5}, true, first, 3.5 + after, first, 3.5 + after},
        {"a tune long before", {0.2}, true, first, 4, first, 4},
        {"tunes without end", {}, false, WindowWarmUp::longestWaitSeconds, WindowWarmUp::longestWaitSeconds + 0.01,
         WindowWarmUp::longestWaitSeconds, WindowWarmUp::longestWaitSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow full, set;
        WindowWarmUp warmUp({full.step(QStringLiteral("fullScreen")), set.step(QStringLiteral("settings"))});
        const double frameAt = Clock::shared().monotonic();
        const bool endless = !c.finishFullScreenAt4;
        warmUp.firstFrameShown();
        std::vector<double> stirs = c.stirs;
        double fullAt = -1, setAt = -1;
        for (int tick = 0; tick < 4000 && setAt < 0; ++tick) {
            const double now = Clock::shared().monotonic() - frameAt;
            if (endless && tick % 50 == 0)
                warmUp.stirred();
            while (!stirs.empty() && stirs.front() <= now + 1e-9) {
                warmUp.stirred();
                stirs.erase(stirs.begin());
            }
            if (!full.made && full.begins > 0 && (endless || now >= 4 - 1e-9))
                full.finish();
            time.advance(0.01);
            const double later = Clock::shared().monotonic() - frameAt;
            if (fullAt < 0 && full.begins > 0)
                fullAt = later;
            if (setAt < 0 && set.begins > 0)
                setAt = later;
        }
        ASSERT_GE(fullAt, 0);
        ASSERT_GE(setAt, 0);
        EXPECT_LE(fullAt, c.fullScreenBy + 0.02);
        EXPECT_GE(fullAt, c.fullScreenNotBefore - 0.02);
        EXPECT_LE(setAt, c.settingsBy + 0.02);
        EXPECT_GE(setAt, c.settingsNotBefore - 0.02);
    }
}

} // namespace window_warm_up_test
