#pragma once

#include <functional>

// What the settings window asks of the application, built by its opener. Each
// action holds the application weakly and does nothing once it is gone.
struct SettingsActions {
    std::function<void(bool)> setPinned;
    std::function<void()> openColorPicker;
    std::function<void()> openAccentPicker;
    std::function<void(bool)> setShowInTaskbar;
    std::function<void(bool)> setTrayIcon;
    std::function<void()> replayTips;
    // The flag: with widget editing on.
    std::function<void(bool)> openFullScreen;
};
