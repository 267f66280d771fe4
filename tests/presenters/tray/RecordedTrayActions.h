#pragma once

#include "presenters/tray/TrayPresenter.h"

#include <QString>
#include <QStringList>

// The tray's actions with every call on record ("show", "hide", "settings sleep",
// "settings last", "custom colours", "glass accent", "quit"); the panel counts
// as shown while `panelShown` is.
inline MenuBarActions recordedTrayActions(QStringList& calls, const bool& panelShown)
{
    MenuBarActions actions;
    actions.panelShown = [&panelShown] { return panelShown; };
    actions.showPanel = [&calls] { calls << QStringLiteral("show"); };
    actions.hidePanel = [&calls] { calls << QStringLiteral("hide"); };
    actions.openSettings = [&calls](std::optional<SettingsPage> page) {
        calls << QStringLiteral("settings ") + (page ? settingsPageText(*page) : QStringLiteral("last"));
    };
    actions.openCustomColors = [&calls] { calls << QStringLiteral("custom colours"); };
    actions.openGlassAccent = [&calls] { calls << QStringLiteral("glass accent"); };
    actions.quit = [&calls] { calls << QStringLiteral("quit"); };
    return actions;
}
