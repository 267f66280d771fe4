#include "SettingsPage.h"

#include <iterator>

namespace {

struct PageInfo {
    SettingsPage page;
    QStringView text;
    QStringView title;
    QStringView symbol;
};

// In the order of the enumerators. The tray's live player has the page named
// after the menu bar it sits in elsewhere; its title says where it is here.
constexpr PageInfo pages[] = {
    {SettingsPage::General, u"general", u"General", u"gearshape"},
    {SettingsPage::Stations, u"stations", u"Stations", u"radio"},
    {SettingsPage::Dials, u"dials", u"Dials", u"dial.medium"},
    {SettingsPage::Stats, u"stats", u"Stats", u"chart.bar.xaxis"},
    {SettingsPage::Sleep, u"sleep", u"Sleep & Alarm", u"moon.zzz"},
    {SettingsPage::Sound, u"sound", u"Sound", u"speaker.wave.2"},
    {SettingsPage::Keyboard, u"keyboard", u"Keyboard", u"keyboard"},
    {SettingsPage::Shortcuts, u"shortcuts", u"Launcher & Commands", u"wand.and.stars"},
    {SettingsPage::Look, u"look", u"Themes", u"paintpalette"},
    {SettingsPage::MenuBar, u"menuBar", u"Tray", u"menubar.rectangle"},
    {SettingsPage::FullScreen, u"fullScreen", u"Full Screen", u"arrow.up.left.and.arrow.down.right"},
};

const PageInfo& infoOf(SettingsPage page)
{
    const auto index = static_cast<std::size_t>(page);
    return index < std::size(pages) ? pages[index] : pages[0];
}

} // namespace

QString settingsPageText(SettingsPage page)
{
    return infoOf(page).text.toString();
}

std::optional<SettingsPage> settingsPageFromText(const QString& text)
{
    for (const PageInfo& entry : pages) {
        if (entry.text == text)
            return entry.page;
    }
    return std::nullopt;
}

QList<SettingsPage> allSettingsPages()
{
    QList<SettingsPage> all;
    for (const PageInfo& entry : pages)
        all.append(entry.page);
    return all;
}

QString settingsPageTitle(SettingsPage page)
{
    return infoOf(page).title.toString();
}

QString settingsPageSymbol(SettingsPage page)
{
    return infoOf(page).symbol.toString();
}

const QList<SettingsPageGroup>& settingsSidebarGroups()
{
    static const QList<SettingsPageGroup> groups = {
        {QStringLiteral("Mivaro"), {SettingsPage::General}},
        {QStringLiteral("Radio"),
         {SettingsPage::Stations, SettingsPage::Dials, SettingsPage::Stats, SettingsPage::Sleep,
          SettingsPage::Sound, SettingsPage::Keyboard, SettingsPage::Shortcuts}},
        {QStringLiteral("Look"), {SettingsPage::Look, SettingsPage::MenuBar, SettingsPage::FullScreen}},
    };
    return groups;
}

int settingsSidebarOrder(SettingsPage page)
{
    int order = 0;
    for (const SettingsPageGroup& group : settingsSidebarGroups()) {
        for (SettingsPage member : group.pages) {
            if (member == page)
                return order;
            ++order;
        }
    }
    return order;
}
