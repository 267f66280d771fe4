#include "PlayerViewFixture.h"

#include "presenters/fullscreen/FakeIdleDesktop.h"
#include "presenters/fullscreen/FullScreenController.h"
#include "presenters/fullscreen/FullScreenScene.h"
#include "sleep/SleepAlarm.h"
#include "stats/ListeningStats.h"
#include "ui/app/FullScreenWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace {

class Held final : public SleepInhibitor {
public:
    void begin(const QString&) override { m_held = true; }
    void end() override { m_held = false; }
    bool held() const override { return m_held; }
    bool available() const override { return true; }

private:
    bool m_held = false;
};

// Full screen's window over a controller of its own: the view loads and draws with
// no QML warning (the fixture fails on any).
class FullScreenViewTest : public PlayerViewFixture {
protected:
    FullScreenViewTest()
    {
        Radio& r = startStations();
        sleepAlarm = std::make_unique<SleepAlarm>(r);
        stats = std::make_unique<ListeningStats>(r, environment.dataHome() + QStringLiteral("/Stats"));
        controller = std::make_unique<FullScreenController>(
            r, *sleepAlarm, *stats, musicVolume,
            FullScreenController::Services{windows, settings, desktop, std::make_unique<Held>()});
        fullScreenScene = std::make_unique<FullScreenScene>(*controller);
        windows.setScene(fullScreenScene.get());
    }
    ~FullScreenViewTest() override
    {
        controller.reset();
        stats.reset();
        sleepAlarm.reset();
    }

    // Lets a fade run out, in real time, as window animations do.
    static void waitOutFade() { QTest::qWait(FullScreenWindows::fadeInMilliseconds + 150); }

    FakeIdleDesktop desktop;
    MusicVolume musicVolume{bridge};
    FullScreenSettings settings{environment.defaults(), desktop};
    std::unique_ptr<SleepAlarm> sleepAlarm;
    std::unique_ptr<ListeningStats> stats;
    std::unique_ptr<FullScreenController> controller;
    std::unique_ptr<FullScreenScene> fullScreenScene;
    // Its view reads the scene: it goes first.
    FullScreenWindows windows;
};

TEST_F(FullScreenViewTest, TheRootIsBlackScaledOnceAndAMouseMoveShowsTheControlsAndThePointer)
{
    controller->open(std::nullopt, false, false);
    FullScreenWindow* window = windows.window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(windows.openWindow(), window);
    ASSERT_NE(window->rootObject(), nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(window->geometry(), screen->geometry());
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    waitOutFade();
    EXPECT_DOUBLE_EQ(window->opacity(), 1.0);
    const QSizeF size = window->rootObject()->size();
    EXPECT_DOUBLE_EQ(window->rootObject()->property("k").toDouble(),
                     std::min(size.height() / 900, size.width() / 1440));
    EXPECT_EQ(window->rootObject()->property("color").value<QColor>(), QColor(Qt::black));

    time.advance(FullScreenState::hideAfter);
    EXPECT_FALSE(controller->state().controlsShown());
    EXPECT_TRUE(window->pointerHidden());
    EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
    QTest::mouseMove(window, QPoint(200, 200));
    QTest::mouseMove(window, QPoint(210, 205));
    EXPECT_TRUE(controller->state().controlsShown());
    EXPECT_FALSE(window->pointerHidden());
    EXPECT_NE(window->cursor().shape(), Qt::BlankCursor);
}

TEST_F(FullScreenViewTest, AReopenDuringTheClosingFadeTakesTheWindowBack)
{
    controller->open(std::nullopt, false, false);
    QPointer<FullScreenWindow> first = windows.window();
    time.advance(FullScreenState::hideAfter);
    controller->close();
    EXPECT_EQ(windows.openWindow(), nullptr);
    EXPECT_FALSE(first->pointerHidden()) << "the pointer comes back on close";
    controller->open(std::nullopt, false, false);
    waitOutFade();
    ASSERT_TRUE(first);
    EXPECT_EQ(windows.window(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_DOUBLE_EQ(first->opacity(), 1.0);

    controller->close();
    waitOutFade();
    EXPECT_EQ(windows.window(), nullptr) << "a closed window goes when its fade ends";
}

} // namespace
