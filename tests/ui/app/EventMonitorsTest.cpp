/*
 * Drives EventMonitors with real Qt events sent to three recording windows. It checks which events
 * the monitors take before they reach a window, and what each taken event does to the radio built
 * by DialFixture. The fixture starts the dial with startDial(4), installs the monitors with the
 * panel window set, and records the positions of context menus through a hook. A test sets further
 * hooks, such as the full screen window, editing or volume, before sending. An event counts as
 * taken when the window never receives its type. Steps that change the dial call rest() before
 * reading the focused station.
 */
#include "ui/app/EventMonitors.h"

#include "music/MusicVolume.h"
#include "support/RadioFixture.h"
#include "radio/Radio.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace event_monitors_test {

// A window that notes every event that reaches it: an event the monitors took
// never arrives.
class RecordingWindow final : public QWindow {
public:
    // Cleared by taken() before each send, so it holds only the events of one send.
    QList<QEvent::Type> received;

protected:
    bool event(QEvent* event) override
    {
        received.append(event->type());
        // Handing on to QWindow keeps each window's normal handling of the events it does receive.
        return QWindow::event(event);
    }
};

class EventMonitorsTest : public DialFixture {
protected:
    // The radio must exist before the monitors are built on it, and the panel window is set before
    // install().
    EventMonitorsTest()
    {
        startDial(4);
        monitors = std::make_unique<EventMonitors>(radio.get());
        monitors->setPanelWindow(&panel);
        monitors->hooks.showContextMenu = [this](QPoint at) { menus.append(at); };
        monitors->install();
    }

    // Sends the event to the window; true when the monitors took it.
    static bool taken(RecordingWindow& window, QEvent&& event)
    {
        window.received.clear();
        QCoreApplication::sendEvent(&window, &event);
        return !window.received.contains(event.type());
    }
    static bool key(RecordingWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    bool autoRepeat = false)
    {
        return taken(window, QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), autoRepeat));
    }
    static bool wheelNotch(RecordingWindow& window)
    {
        // One notch down: the dial's next station.
        return taken(window, QWheelEvent(QPointF(10, 10), QPointF(110, 110), QPoint(), QPoint(0, -120),
                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    }
    static bool press(RecordingWindow& window, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The press is at (5, 6) in the window and (105, 206) on screen. The menu hook must
        // receive the screen position.
        return taken(window, QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(105, 206), button,
                                         button, modifiers));
    }

    RecordingWindow panel;
    RecordingWindow other;  // settings, the colour picker…
    RecordingWindow fullScreen;
    std::unique_ptr<EventMonitors> monitors;
    QList<QPoint> menus;
};

TEST_F(EventMonitorsTest, KeysInThePanelReachTheRadio)
{
    // The steps assume the dial starts off with station 1 focused.
    ASSERT_EQ(radio->lineup().focused(), 1);
    ASSERT_FALSE(radio->tuner().isOn());
    const struct {
        const char* name;
        RecordingWindow* window;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool taken;
        bool on;
        // Trace: keys in other windows are not taken. Space switches on. Right moves to 2 and
        // Shift+Left back to 1. Up and Ctrl+Right pass through. Space again switches off. A held,
        // auto-repeated R is taken but must not start a roll.
        int focused;  // once the dial rests
    } steps[] = {
        {"Space elsewhere", &other, Qt::Key_Space, {}, false, false, false, 1},
        {"Right elsewhere", &other, Qt::Key_Right, {}, false, false, false, 1},
        {"Space", &panel, Qt::Key_Space, {}, false, true, true, 1},
        {"Right", &panel, Qt::Key_Right, {}, false, true, true, 2},
        {"Shift+Left", &panel, Qt::Key_Left, Qt::ShiftModifier, false, true, true, 1},
        {"Up", &panel, Qt::Key_Up, {}, false, false, true, 1},
        {"Ctrl+Right", &panel, Qt::Key_Right, Qt::ControlModifier, false, false, true, 1},
        {"Space again", &panel, Qt::Key_Space, {}, false, true, false, 1},
        {"R held", &panel, Qt::Key_R, {}, true, true, false, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(key(*s.window, s.key, s.modifiers, s.autoRepeat), s.taken);
        EXPECT_FALSE(radio->dialMotion().isRolling());
        rest();
        EXPECT_EQ(radio->tuner().isOn(), s.on);
        EXPECT_EQ(radio->lineup().focused(), s.focused);
    }

    // A fresh R press, not auto-repeated, does start a roll.
    EXPECT_TRUE(key(panel, Qt::Key_R));
    EXPECT_TRUE(radio->dialMotion().isRolling());
}

TEST_F(EventMonitorsTest, ScrollTurnsTheDialOverThePanelAndFullScreen)
{
    bool editing = false;
    monitors->hooks.editingWidgets = [&] { return editing; };

    // A wheel notch over another window passes through and leaves the focus at 1.
    EXPECT_FALSE(wheelNotch(other));
    rest();
    EXPECT_EQ(radio->lineup().focused(), 1);
    EXPECT_FALSE(wheelNotch(fullScreen)) << "full screen is not open";

    // Over the panel a notch moves the focus from 1 to 2.
    EXPECT_TRUE(wheelNotch(panel));
    rest();
    EXPECT_EQ(radio->lineup().focused(), 2);

    // Once the hook names it, the full screen window also turns the dial, from 2 to 3.
    monitors->hooks.fullScreenWindow = [this] { return &fullScreen; };
    EXPECT_TRUE(wheelNotch(fullScreen));
    rest();
    EXPECT_EQ(radio->lineup().focused(), 3);

    // While widgets are edited, the notch is still taken but the focus stays at 3.
    editing = true;
    EXPECT_TRUE(wheelNotch(fullScreen)) << "swallowed while widgets are edited";
    rest();
    EXPECT_EQ(radio->lineup().focused(), 3);
}

TEST_F(EventMonitorsTest, ContextClicksOnThePanelOpenTheMenu)
{
    monitors->hooks.fullScreenWindow = [this] { return &fullScreen; };
    const struct {
        const char* name;
        RecordingWindow* window;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool menu;
    } cases[] = {
        {"right click", &panel, Qt::RightButton, {}, true},
        {"Meta+left click", &panel, Qt::LeftButton, Qt::MetaModifier, true},
        {"Shift+right click", &panel, Qt::RightButton, Qt::ShiftModifier, true},
        {"left click", &panel, Qt::LeftButton, {}, false},
        {"Ctrl+left click", &panel, Qt::LeftButton, Qt::ControlModifier, false},
        {"middle click", &panel, Qt::MiddleButton, {}, false},
        {"right click elsewhere", &other, Qt::RightButton, {}, false},
        {"right click in full screen", &fullScreen, Qt::RightButton, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menus.clear();
        EXPECT_EQ(press(*c.window, c.button, c.modifiers), c.menu);
        EXPECT_EQ(menus, c.menu ? QList<QPoint>{QPoint(105, 206)} : QList<QPoint>());
    }
}

TEST_F(EventMonitorsTest, PasteIsTakenOnlyWhenItAppliedACover)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With an empty clipboard, Ctrl+V on the panel is not taken and goes on to the window.
    clipboard->clear();
    EXPECT_FALSE(key(panel, Qt::Key_V, Qt::ControlModifier));

    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    clipboard->setImage(picture);
    // Even with an image on the clipboard, Ctrl+Shift+V on the panel and Ctrl+V in another window
    // set no cover.
    EXPECT_FALSE(key(panel, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(radio->lineup().focusedStation().customCover.isNull());
    EXPECT_FALSE(key(other, Qt::Key_V, Qt::ControlModifier));
    EXPECT_TRUE(radio->lineup().focusedStation().customCover.isNull());

    EXPECT_TRUE(key(panel, Qt::Key_V, Qt::ControlModifier));
    EXPECT_FALSE(radio->lineup().focusedStation().customCover.isNull());
    // The clipboard is the system's and is shared, so the image is cleared after the check.
    clipboard->clear();
}

TEST_F(EventMonitorsTest, FullScreenKeysGoThroughTheHooks)
{
    MusicVolume volume(bridge);
    volume.setLevel(0.5);
    bool open = false;
    bool editing = false;
    // 1 means the first Escape is handled by full screen itself. The hook returns true while
    // escapesLeft is positive, then counts down, so the second Escape closes.
    int escapesLeft = 1;  // what full screen still has to leave before it closes
    int toggles = 0, closes = 0, controls = 0, settings = 0;
    monitors->hooks.fullScreenWindow = [&]() -> QWindow* { return open ? &fullScreen : nullptr; };
    monitors->hooks.editingWidgets = [&] { return editing; };
    monitors->hooks.toggleFullScreen = [&] { ++toggles; };
    monitors->hooks.handleFullScreenEscape = [&] { return escapesLeft-- > 0; };
    monitors->hooks.closeFullScreen = [&] { ++closes; };
    monitors->hooks.showFullScreenControls = [&] { ++controls; };
    monitors->hooks.openSettings = [&] { ++settings; };
    monitors->hooks.fullScreenVolume = [&] { return &volume; };

    // Ctrl+Meta+F toggles full screen from the panel. Escape and Up there pass through while full
    // screen is closed.
    EXPECT_TRUE(key(panel, Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier));
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(key(panel, Qt::Key_Escape));
    EXPECT_FALSE(key(panel, Qt::Key_Up));
    EXPECT_FALSE(key(fullScreen, Qt::Key_Space)) << "not open: just another window";
    EXPECT_FALSE(radio->tuner().isOn());

    open = true;
    EXPECT_TRUE(key(fullScreen, Qt::Key_Up));
    // Up raises the volume from 0.5 to 0.56. Shift+Down and Down then bring it to 0.44, a step of
    // 0.06 each. Each of the three keys also shows the full screen controls.
    EXPECT_DOUBLE_EQ(volume.level(), 0.56);
    EXPECT_TRUE(key(fullScreen, Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_TRUE(key(fullScreen, Qt::Key_Down));
    EXPECT_DOUBLE_EQ(volume.level(), 0.44);
    EXPECT_EQ(controls, 3);
    EXPECT_TRUE(key(fullScreen, Qt::Key_Comma, Qt::ControlModifier));
    EXPECT_EQ(settings, 1);
    EXPECT_TRUE(key(fullScreen, Qt::Key_Space));
    EXPECT_TRUE(radio->tuner().isOn());

    // While widgets are edited, Space and Up pass through, so the tuner and the volume stay as
    // they were. Escape, F11 and the other hooks still work.
    editing = true;
    EXPECT_FALSE(key(fullScreen, Qt::Key_Space));
    EXPECT_FALSE(key(fullScreen, Qt::Key_Up));
    EXPECT_TRUE(radio->tuner().isOn());
    EXPECT_DOUBLE_EQ(volume.level(), 0.44);
    EXPECT_TRUE(key(fullScreen, Qt::Key_Escape));
    EXPECT_EQ(closes, 0) << "full screen had something to leave";
    EXPECT_TRUE(key(fullScreen, Qt::Key_Escape));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(key(fullScreen, Qt::Key_F11));
    EXPECT_EQ(toggles, 2);
    settle();
}

// Once the radio is destroyed, keys, the wheel and a right click all pass through, and no menu
// opens.
TEST_F(EventMonitorsTest, EverythingPassesOnceTheRadioIsGone)
{
    radio.reset();
    EXPECT_FALSE(key(panel, Qt::Key_Space));
    EXPECT_FALSE(wheelNotch(panel));
    EXPECT_FALSE(press(panel, Qt::RightButton));
    EXPECT_TRUE(menus.isEmpty());
}

} // namespace event_monitors_test
