/*
 * Maps each settings page to its bus text, sidebar title and symbol through one table indexed by
 * the enumerator's value, and lays out the sidebar's headings. Text lookups use
 * IntentsBus::settingsPages at the same index, so the table, the enumerators and that list must
 * stay in one order.
 */
#include "SettingsPage.h"

#include "intents/IntentsBus.h"

#include <iterator>

namespace {

struct PageInfo {
    SettingsPage page;
    QStringView title;
    QStringView symbol;
};

// In the order of the enumerators, which is the order of their texts on the bus
// (`IntentsBus::settingsPages`: mivaroctl names the pages without the presenters).
// The tray's live player has the page named after the menu bar it sits in
// elsewhere; its title says where it is here.
constexpr PageInfo pages[] = {
    {SettingsPage::General, u"General", u"gearshape"},
    {SettingsPage::Stations, u"Stations", u"radio"},
    {SettingsPage::Dials, u"Dials", u"dial.medium"},
    {SettingsPage::Stats, u"Stats", u"chart.bar.xaxis"},
    {SettingsPage::Sleep, u"Sleep & Alarm", u"moon.zzz"},
    {SettingsPage::Sound, u"Sound", u"speaker.wave.2"},
    {SettingsPage::Keyboard, u"Keyboard", u"keyboard"},
    {SettingsPage::Shortcuts, u"Launcher & Commands", u"wand.and.stars"},
    {SettingsPage::Look, u"Themes", u"paintpalette"},
    {SettingsPage::MenuBar, u"Tray", u"menubar.rectangle"},
    {SettingsPage::FullScreen, u"Full Screen", u"arrow.up.left.and.arrow.down.right"},
};

std::size_t indexOf(SettingsPage page)
{
    const auto index = static_cast<std::size_t>(page);
    // Any value past the table reads as the first entry, General, rather than indexing past its
    // end.
    return index < std::size(pages) ? index : 0;
}

const PageInfo& infoOf(SettingsPage page)
{
    return pages[indexOf(page)];
}

} // namespace

QString settingsPageText(SettingsPage page)
{
    // QList::value gives an empty string if the bus list is shorter than the index.
    return IntentsBus::settingsPages.value(qsizetype(indexOf(page)));
}

std::optional<SettingsPage> settingsPageFromText(const QString& text)
{
    const qsizetype index = IntentsBus::settingsPages.indexOf(text);
    // A text found in the bus list but beyond this table is refused too, so a longer bus list
    // never reads past the table.
    if (index < 0 || std::size_t(index) >= std::size(pages))
        return std::nullopt;
    return pages[index].page;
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
    // Built once on the first call and handed out by reference; each page appears in exactly one
    // group.
    static const QList<SettingsPageGroup> groups = {
        {QStringLiteral("Mivaro"), {SettingsPage::General}},
        {QStringLiteral("Radio"),
         {SettingsPage::Stations, SettingsPage::Dials, SettingsPage::Stats, SettingsPage::Sleep,
          SettingsPage::Sound, SettingsPage::Keyboard, SettingsPage::Shortcuts}},
        {QStringLiteral("Look"), {SettingsPage::Look, SettingsPage::MenuBar, SettingsPage::FullScreen}},
    };
    return groups;
}

// Counts pages group after group: Stations is 1, FullScreen 10; a page in no group gets the total,
// after every grouped one.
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
