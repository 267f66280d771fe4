#include "presenters/SettingsPage.h"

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
        EXPECT_EQ(settingsPageFromText(QLatin1String(c.text)), c.page) << c.text;
    }
}

TEST(SettingsPageTest, OtherTextsAreNoPage)
{
    for (const char* text : {"", "General", "menubar", "menu bar", " look", "stations ", "full-screen"})
        EXPECT_FALSE(settingsPageFromText(QLatin1String(text))) << '"' << text << '"';
}

} // namespace settings_page_test
