// How often a window that maps is exposed, on a real X server: the main in
// X11IdleTest.cpp starts an Xvfb of the test's own.

#include "platform/screen/MapExposeFilter.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <memory>

namespace x11_expose_test {

class CountedWindow : public QWindow {
public:
    int exposes = 0;

protected:
    void exposeEvent(QExposeEvent* event) override
    {
        ++exposes;
        QWindow::exposeEvent(event);
    }
};

// Tells when the X server's event for a property change on a window has come: every
// event the server made before it has been handled then.
class PropertyWatch final : public QAbstractNativeEventFilter {
public:
    uint32_t window = 0;
    bool seen = false;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == window)
            seen = true;
        return false;
    }
};

// Shows a window, waits until the server's events of the mapping have all been
// handled, and tells how often the window was exposed.
int exposesOfAShowing(QAbstractNativeEventFilter* filter)
{
    if (filter)
        qApp->installNativeEventFilter(filter);
    PropertyWatch watch;
    qApp->installNativeEventFilter(&watch);
    CountedWindow window;
    window.resize(200, 150);
    window.show();
    const bool exposed = QTest::qWaitFor([&window] { return window.isExposed(); }, 30'000);
    // A request after the mapping: its event comes after every event of the mapping.
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    watch.window = uint32_t(window.winId());
    const char name[] = "WM_NAME";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, watch.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof name - 1, name);
    xcb_flush(connection);
    const bool settled = QTest::qWaitFor([&watch] { return watch.seen; }, 30'000);
    qApp->removeNativeEventFilter(&watch);
    if (filter)
        qApp->removeNativeEventFilter(filter);
    return exposed && settled ? window.exposes : -1;
}

TEST(X11Expose, AWindowThatMapsIsExposedOnce)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server: Xvfb could not start";
    // Without the filter Qt exposes it for the MapNotify and again for the server's
    // Expose of the same mapping: what the filter is for.
    EXPECT_EQ(exposesOfAShowing(nullptr), 2);
    MapExposeFilter filter;
    EXPECT_EQ(exposesOfAShowing(&filter), 1);
}

} // namespace x11_expose_test
