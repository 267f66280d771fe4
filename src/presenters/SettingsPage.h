#pragma once

#include <QList>
#include <QString>

#include <optional>

// The pages of the settings window. Stored and passed around by their texts,
// so the texts never change. The enumerators are in the order of all pages.
// Above settings/: full screen and the tray open the settings at a page too.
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

// Every page, in the order of the enumerators.
QList<SettingsPage> allSettingsPages();
// The title shown in the sidebar, as the page's heading and in search results.
QString settingsPageTitle(SettingsPage page);
// The symbol beside the title (a name of the symbol table).
QString settingsPageSymbol(SettingsPage page);

// The sidebar: headings with their pages.
struct SettingsPageGroup {
    QString heading;
    QList<SettingsPage> pages;
};
const QList<SettingsPageGroup>& settingsSidebarGroups();
// The page's place in the sidebar, read group after group (General is 0).
int settingsSidebarOrder(SettingsPage page);
