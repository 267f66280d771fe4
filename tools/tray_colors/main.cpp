// Sets (or with "none" removes) the X11 tray manager's _NET_SYSTEM_TRAY_COLORS,
// as a panel that tells its icons which ink to draw in: tray_colors RRGGBB | none
// Screenshots use it on a tray that publishes no colours of its own.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tray_colors RRGGBB | none\n");
        return 64;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "tray_colors: no X display\n");
        return 1;
    }
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom(connection, selection.c_str())), nullptr);
    const xcb_window_t manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(owner);
    if (manager == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "tray_colors: no tray runs\n");
        return 1;
    }
    const xcb_atom_t colors = atom(connection, "_NET_SYSTEM_TRAY_COLORS");
    const bool remove = std::strcmp(argv[1], "none") == 0;
    uint32_t values[12] = {};
    if (!remove) {
        const unsigned long rgb = std::strtoul(argv[1], nullptr, 16);
        // Normal, error, warning and success alike; 16 bits a channel.
        for (int i = 0; i < 12; i += 3) {
            values[i] = uint32_t((rgb >> 16) & 0xff) * 257;
            values[i + 1] = uint32_t((rgb >> 8) & 0xff) * 257;
            values[i + 2] = uint32_t(rgb & 0xff) * 257;
        }
    }
    // Checked, so that the server has taken the change (or refused it) before the
    // connection closes: a request still unread when a client leaves may be lost.
    xcb_generic_error_t* error = xcb_request_check(
        connection, remove ? xcb_delete_property_checked(connection, manager, colors)
                           : xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, manager, colors,
                                                         XCB_ATOM_CARDINAL, 32, 12, values));
    if (error) {
        std::fprintf(stderr, "tray_colors: the X server refused the change (error %d)\n", int(error->error_code));
        std::free(error);
        xcb_disconnect(connection);
        return 1;
    }
    // Read back: the manager may have gone meanwhile, taking its window with it.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, manager, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    const bool taken = reply
        && (remove ? reply->type == XCB_ATOM_NONE
                   : reply->format == 32 && xcb_get_property_value_length(reply) == int(sizeof values)
                         && std::memcmp(xcb_get_property_value(reply), values, sizeof values) == 0);
    std::free(reply);
    xcb_disconnect(connection);
    if (!taken) {
        std::fprintf(stderr, "tray_colors: the tray's colours did not stay as set\n");
        return 1;
    }
    return 0;
}
