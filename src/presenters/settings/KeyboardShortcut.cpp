/*
 * Builds the Keyboard page's fixed table of shortcuts, each row holding one or more key
 * combinations and a description.
 */
#include "KeyboardShortcut.h"

#include <initializer_list>

QList<KeyboardShortcut> keyboardShortcutTable()
{
    // Each call makes one combination; fromUtf8 keeps the arrow glyphs intact.
    auto keys = [](std::initializer_list<const char*> caps) {
        QStringList list;
        for (const char* cap : caps)
            list.append(QString::fromUtf8(cap));
        return list;
    };
    return {
        {{keys({"←", "→"})}, QStringLiteral("Previous / next station")},
        {{keys({"Space"})}, QStringLiteral("Play / stop")},
        {{keys({"R"})}, QStringLiteral("Random station (again while it rolls: faster)")},
        // Qt's order of modifiers; F11 is this desktop's own full-screen key.
        {{keys({"Ctrl", "Meta", "F"}), keys({"F11"})}, QStringLiteral("Full screen (Esc leaves)")},
        {{keys({"↑", "↓"})}, QStringLiteral("Volume, in full screen")},
        {{keys({"Ctrl", "V"})}, QStringLiteral("Paste an image as this station's cover")},
        {{keys({"Ctrl", ","})}, QStringLiteral("Open Settings")},
    };
}
