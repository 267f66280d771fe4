// The dial menu: the dials in order with the current one checked, and what its
// items do.

#include "ui/menus/DialMenu.h"
#include "ui/menus/MenuParts.h"

#include "support/RadioFixture.h"
#include "radio/Radio.h"
#include "radio/StationList.h"

#include <QAction>
#include <QMenu>

#include <memory>

namespace dial_menu_test {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

class DialMenuTest : public RadioFixture {
protected:
    DialMenuTest()
    {
        makeRadio();
        // Two dials, with B the current one; the second name holds an ampersand so the test can
        // check how it is escaped.
        radio->stationList().setDials({{S("A"), S("Morning"), {}, std::nullopt}, {S("B"), S("Rock & Roll"), {}, std::nullopt}});
        radio->stationList().setDialID(S("B"));
    }
    std::unique_ptr<QMenu> menu()
    {
        // The settings callback only records the page it was asked for, so a test can check it
        // without opening a settings window.
        return std::unique_ptr<QMenu>(makeDialMenu(*radio, [this](SettingsPage page) { opened = page; }));
    }
    std::optional<SettingsPage> opened;
};

TEST_F(DialMenuTest, ListsTheDialsThenNewAndEdit)
{
    EXPECT_EQ(MenuParts::outline(*menu()), S("Morning | ✓Rock & Roll | — | New Dial | Edit Dials…"));
    // The action text doubles the & so that Qt shows a literal ampersand instead of marking the
    // next letter as a shortcut; the outline shows the single &.
    EXPECT_EQ(menu()->actions().at(1)->text(), S("Rock && Roll")) << "no shortcut mark";

    // A dial id that names no dial: no check mark.
    radio->stationList().setDialID(S("gone"));
    EXPECT_EQ(MenuParts::outline(*menu()), S("Morning | Rock & Roll | — | New Dial | Edit Dials…"));
}

TEST_F(DialMenuTest, ItemsSwitchAddAndOpenTheSettings)
{
    const auto built = menu();
    const QList<QAction*> items = built->actions();
    // Indexes follow the outline: 0 and 1 are dials, 2 is the separator, 3 is New Dial and 4 is
    // Edit Dials.
    items.at(4)->trigger();
    EXPECT_EQ(opened, SettingsPage::Dials);
    items.at(0)->trigger();
    EXPECT_EQ(radio->stationList().dialID(), S("A"));
    // New Dial appends a third dial.
    items.at(3)->trigger();
    EXPECT_EQ(radio->stationList().dials().size(), 3);
}

} // namespace dial_menu_test
