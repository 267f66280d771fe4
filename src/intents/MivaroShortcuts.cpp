#include "MivaroShortcuts.h"

void MivaroShortcuts::updateAppShortcutParameters()
{
    // The intents service will refresh its station phrases here.
}
