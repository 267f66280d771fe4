/*
 * Checks the mapping between settings pages and their texts in both directions: each listed page
 * gives one exact text that maps back to it, and texts that differ only by case, spaces,
 * separators or emptiness map to no page. The page list's texts must also equal the bus's list of
 * settings pages, element by element and in order.
 */
#include "presenters/SettingsPage.h"

#include "intents/IntentsBus.h"

#include <gtest/gtest.h>

namespace settings_page_test {

TEST(SettingsPageTest, TextsRoundTrip)
{
    const struct {
        SettingsPage page;
        const char* text;
    } cases[] = {
        {SettingsPage::General, "general"},     {SettingsPage::Stations, "stations"},
        {SettingsPage::Dials, "dials"},         {SettingsPage::Stats, "stats"},
        {SettingsPage::Sleep, "sleep"},         {SettingsPage::Sound, "sound"},
        {SettingsPage::Keyboard, "keyboard"},   {SettingsPage::Shortcuts, "shortcuts"},
        {SettingsPage::Look, "look"},           {SettingsPage::MenuBar, "menuBar"},
        {SettingsPage::FullScreen, "fullScreen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsPageText(c.page), QLatin1String(c.text));
        // The text is streamed into the failure message, so a failing round trip names its page
        // text.
        EXPECT_EQ(settingsPageFromText(QLatin1String(c.text)), c.page) << c.text;
    }
}

TEST(SettingsPageTest, OtherTextsAreNoPage)
{
    // Each text is a near miss of a valid one, by capitals, a space, a hyphen or emptiness, and
    // each must give an empty result.
    for (const char* text : {"", "General", "menubar", "menu bar", " look", "stations ", "full-screen"})
        EXPECT_FALSE(settingsPageFromText(QLatin1String(text))) << '"' << text << '"';
}

// mivaroctl refuses a page the window does not know, from the bus's list: the two
// lists name the same pages.
TEST(SettingsPageTest, TheBusNamesEveryPageAndNoOther)
{
    QStringList texts;
    for (const SettingsPage page : allSettingsPages())
        texts.append(settingsPageText(page));
    // QStringList equality compares in order, so the bus list must follow allSettingsPages()
    // order, not just hold the same names.
    EXPECT_EQ(texts, IntentsBus::settingsPages);
}

} // namespace settings_page_test
