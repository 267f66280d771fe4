/*
 * Converts settings pages to their stored texts and back through one table, scanned in both
 * directions, so a page and its text are written down only once.
 */
#include "SettingsPage.h"

namespace {

struct PageText {
    SettingsPage page;
    QStringView text;
};

constexpr PageText pageTexts[] = {
    {SettingsPage::General, u"general"},
    {SettingsPage::Stations, u"stations"},
    {SettingsPage::Dials, u"dials"},
    {SettingsPage::Stats, u"stats"},
    {SettingsPage::Sleep, u"sleep"},
    {SettingsPage::Sound, u"sound"},
    {SettingsPage::Keyboard, u"keyboard"},
    {SettingsPage::Shortcuts, u"shortcuts"},
    {SettingsPage::Look, u"look"},
    {SettingsPage::MenuBar, u"menuBar"},
    {SettingsPage::FullScreen, u"fullScreen"},
};

} // namespace

QString settingsPageText(SettingsPage page)
{
    for (const PageText& entry : pageTexts) {
        if (entry.page == page)
            return entry.text.toString();
    }
    // A value cast outside the listed enumerators also falls back to "general".
    return QStringLiteral("general");  // not reached for a valid enumerator
}

std::optional<SettingsPage> settingsPageFromText(const QString& text)
{
    for (const PageText& entry : pageTexts) {
        // The match is exact and case-sensitive; "General" gives none.
        if (entry.text == text)
            return entry.page;
    }
    return std::nullopt;
}
