#pragma once

#include <QString>

#include <optional>

// The pages of the settings window. Stored and passed around by their texts,
// so the texts never change.
enum class SettingsPage {
    General,
    Stations,
    Dials,
    Stats,
    Sleep,
    Sound,
    Keyboard,
    Shortcuts,
    Look,
    MenuBar,
    FullScreen,
};

QString settingsPageText(SettingsPage page);
// Exact texts only (case matters); anything else reads as absent.
std::optional<SettingsPage> settingsPageFromText(const QString& text);
