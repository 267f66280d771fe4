#include "TaskbarHint.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

struct Atoms {
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
    xcb_atom_t skipPager;
};

// The window's state property as it stands, with the two hints added or taken out.
std::vector<xcb_atom_t> changedState(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms,
                                     bool skipped)
{
    std::vector<xcb_atom_t> state;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, false, window, atoms.state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            state.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    std::erase_if(state, [&](xcb_atom_t a) { return a == atoms.skipTaskbar || a == atoms.skipPager; });
    if (skipped) {
        state.push_back(atoms.skipTaskbar);
        state.push_back(atoms.skipPager);
    }
    return state;
}

} // namespace

void TaskbarHint::setSkipped(QWindow& window, bool skipped)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // A window not made yet takes the hint when it is (its owner asks again on show):
    // making it here would fix its surface format too early.
    if (!connection || !window.handle())
        return;
    // Interned once: each is a round trip to the server.
    static const Atoms atoms{atom(connection, "_NET_WM_STATE"), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                             atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    const auto id = xcb_window_t(window.winId());
    // Read by the window manager when the window maps, and kept by Qt, which adds its own.
    const std::vector<xcb_atom_t> state = changedState(connection, id, atoms, skipped);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                        uint32_t(state.size()), state.data());
    if (window.isVisible()) {
        // A mapped window's state changes only through the window manager.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atoms.state;
        message.data.data32[0] = skipped ? 1 : 0;  // add or remove
        message.data.data32[1] = atoms.skipTaskbar;
        message.data.data32[2] = atoms.skipPager;
        message.data.data32[3] = 1;  // from an application
        xcb_send_event(connection, false, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}
