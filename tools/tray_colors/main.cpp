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
    if (std::strcmp(argv[1], "none") == 0) {
        xcb_delete_property(connection, manager, colors);
    } else {
        const unsigned long rgb = std::strtoul(argv[1], nullptr, 16);
        uint32_t values[12];
        // Normal, error, warning and success alike; 16 bits a channel.
        for (int i = 0; i < 12; i += 3) {
            values[i] = uint32_t((rgb >> 16) & 0xff) * 257;
            values[i + 1] = uint32_t((rgb >> 8) & 0xff) * 257;
            values[i + 2] = uint32_t(rgb & 0xff) * 257;
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, manager, colors, XCB_ATOM_CARDINAL, 32, 12, values);
    }
    xcb_flush(connection);
    xcb_disconnect(connection);
    return 0;
}
