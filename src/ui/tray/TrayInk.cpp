/*
 * Reads the X11 system tray manager's foreground colour from its _NET_SYSTEM_TRAY_COLORS property
 * over a separate xcb connection, and emits inkChanged whenever that colour changes. Outside the
 * xcb platform, or when the connection fails, the constructor returns early and m_connection stays
 * null. Otherwise it finds the default screen's root window, interns the needed atoms, listens on
 * the root for manager announcements and watches the connection's socket. reread then takes the
 * first reading and subscribes to the current manager, and readEvents drains the queue, calling
 * reread again after each batch that concerns the manager or its colours.
 */
#include "TrayInk.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// xcb allocates its replies with malloc, so they are released with std::free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    // only_if_exists is false, so the atom is created if it does not yet exist; a failed request
    // yields XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, uint16_t(name.size()), name.constData());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

TrayInk::TrayInk(QObject* parent)
    : QObject(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A null display name makes xcb use DISPLAY and write the default screen's number into screen.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // disconnected.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screen && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    // The selection is per screen: for screen 0 the name is _NET_SYSTEM_TRAY_S0.
    m_selection = internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    m_colors = internAtom(connection, "_NET_SYSTEM_TRAY_COLORS");
    m_managerMessage = internAtom(connection, "MANAGER");
    // A new manager announces itself on the root window.
    const uint32_t rootMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &rootMask);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TrayInk::readEvents);
    reread();
    readEvents();
}

TrayInk::~TrayInk()
{
    // The notifier goes first, so it never watches a descriptor that is already closed.
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(static_cast<xcb_connection_t*>(m_connection));
}

void TrayInk::reread()
{
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr),
        &std::free);
    const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    // Only a new manager is subscribed to; one already known is not subscribed again.
    if (manager != m_manager && manager != XCB_WINDOW_NONE) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Property changes reveal colour updates, and structure events reveal the window's
        // destruction.
        xcb_change_window_attributes(connection, manager, XCB_CW_EVENT_MASK, &mask);
    }
    m_manager = manager;

    std::optional<QColor> ink;
    if (manager != XCB_WINDOW_NONE) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, false, manager, m_colors, XCB_ATOM_CARDINAL, 0, 12),
                                   nullptr),
            &std::free);
        // Four colours of red, green and blue from 0 to 65535: normal, error, warning, success.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= int(3 * sizeof(uint32_t))) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // Each 16-bit channel is scaled down to 8 bits: 65535 becomes 255 and 32768 becomes
            // 128, with larger values clamped first.
            auto channel = [](uint32_t value) { return int(std::min<uint32_t>(value, 65535) >> 8); };
            ink = QColor(channel(values[0]), channel(values[1]), channel(values[2]));
        }
    }
    // Sends any event-mask change that is still queued; the requests that awaited replies have
    // already gone out.
    xcb_flush(connection);
    // The colour is empty when there is no manager or no usable property, so losing a known colour
    // also emits.
    if (ink != m_ink) {
        m_ink = ink;
        Q_EMIT inkChanged();
    }
}

void TrayInk::readEvents()
{
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    for (;;) {
        bool concerned = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The high bit marks events delivered through SendEvent, as MANAGER announcements are;
            // masking it lets them match.
            switch (event->response_type & ~0x80) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                concerned |= change->window == m_manager && change->atom == m_colors;
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* announce = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // In a MANAGER message the second value is the selection that was claimed.
                concerned |= announce->type == m_managerMessage && announce->data.data32[1] == m_selection;
                break;
            }
            case XCB_DESTROY_NOTIFY:
                // A destroyed manager prompts reread to look up the selection's new owner, or find
                // none.
                concerned |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == m_manager;
                break;
            default:
                break;
            }
            std::free(event);
        }
        if (!concerned)
            return;
        // Once for a burst. Its replies may bring events along, which the socket
        // then no longer announces: they are read in the next round.
        reread();
    }
}
