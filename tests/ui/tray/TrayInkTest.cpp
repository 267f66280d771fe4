// The tray icon's ink from the X11 tray manager's _NET_SYSTEM_TRAY_COLORS: a
// stand-in manager on a connection of its own sets an ink, changes it and takes
// it away; the icon's pixels follow. Runs under Xvfb (skips on other platforms).

#include "FakeTray.h"
#include "ui/tray/TrayMenus.h"
#include "ui/tray/TrayInk.h"

#include "sleep/SleepAlarm.h"
#include "support/RadioFixture.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tray_ink_test {

// A tray manager as a panel runs one: the selection of screen 0 held by a window
// of its own, announced on the root window, its colours as a property.
class StandInTrayManager {
public:
    StandInTrayManager()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_selection = atom("_NET_SYSTEM_TRAY_S0");
        m_colors = atom("_NET_SYSTEM_TRAY_COLORS");
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    ~StandInTrayManager() { xcb_disconnect(m_connection); }

    // The four colours of the property, the first the normal ink.
    void setInk(const QColor& ink)
    {
        uint32_t values[12] = {};
        for (int colour = 0; colour < 4; ++colour) {
            values[colour * 3] = uint32_t(ink.red()) * 257;
            values[colour * 3 + 1] = uint32_t(ink.green()) * 257;
            values[colour * 3 + 2] = uint32_t(ink.blue()) * 257;
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_colors, XCB_ATOM_CARDINAL, 32, 12, values);
        xcb_flush(m_connection);
    }
    void removeInk()
    {
        xcb_delete_property(m_connection, m_window, m_colors);
        xcb_flush(m_connection);
    }
    void announce()
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_root;
        message.type = atom("MANAGER");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = m_selection;
        message.data.data32[2] = m_window;
        xcb_send_event(m_connection, false, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_atom_t m_selection = 0;
    xcb_atom_t m_colors = 0;
};

// The colour of the icon's most opaque pixel: the radio's ink (the radio is off: no dot).
QColor inkOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > ink.alpha() || !ink.isValid())
                ink = image.pixelColor(x, y);
    ink.setAlpha(255);
    return ink;
}

class TrayInkTest : public RadioFixture {
protected:
    TrayInkTest()
    {
        setLibrary(LibraryBuilder().playlist(playlistID(1), QStringLiteral("Jazz FM")));
        startRadio();
        sleep = std::make_unique<SleepAlarm>(*radio);
    }
    ~TrayInkTest() override
    {
        bar.reset();
        sleep.reset();
    }

    // Until the icon shows that ink, X events and posted work let through; generous.
    bool iconTurns(const QColor& ink)
    {
        return QTest::qWaitFor([&] {
            time.advance(0);
            return inkOf(tray.icon) == ink;
        }, 10000);
    }

    FakeTray tray;
    std::unique_ptr<SleepAlarm> sleep;
    std::unique_ptr<TrayMenus> bar;
};

TEST_F(TrayInkTest, TheIconTakesTheTraysInkAndFollowsItsChanges)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the tray's colours are an X11 property: run under Xvfb (TrayInk.xvfb)";
    environment.appearance().setSystemDark(false);
    StandInTrayManager manager;
    manager.setInk(QColor(0xee, 0xee, 0xee));
    bar = std::make_unique<TrayMenus>(*radio, *sleep, environment.appearance(), tray, TrayMenuActions{});
    EXPECT_TRUE(iconTurns(QColor(0xee, 0xee, 0xee))) << "light ink on a dark tray, on a light desktop";

    manager.setInk(QColor(0xff, 0x80, 0x00));
    EXPECT_TRUE(iconTurns(QColor(0xff, 0x80, 0x00))) << "a changed property is read again";

    manager.removeInk();
    EXPECT_TRUE(iconTurns(QColor(0, 0, 0))) << "without colours: the desktop's ink, dark on light";

    // A manager that takes over later is read when it announces itself.
    StandInTrayManager next;
    next.setInk(QColor(0x30, 0xc0, 0x30));
    next.announce();
    EXPECT_TRUE(iconTurns(QColor(0x30, 0xc0, 0x30)));
}

} // namespace tray_ink_test
