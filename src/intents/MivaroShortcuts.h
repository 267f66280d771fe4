#pragma once

// The application's shortcuts as the desktop's intents service offers them.
class MivaroShortcuts {
public:
    // Asks for the shortcut phrases' current values again (the station names
    // follow the dial). The station list calls it after every rebuild.
    static void updateAppShortcutParameters();
};
