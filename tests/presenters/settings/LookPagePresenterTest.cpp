// The Themes page: the cards of each slot and their marks, what a choice writes,
// when the app icon is put in effect, and the miniatures' colours.

#include "presenters/settings/LookPagePresenter.h"
#include "presenters/settings/ThemeMiniature.h"

#include "look/Appearance.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace look_page_presenter_test {

class LookPagePresenterTest : public ::testing::Test {
protected:
    LookPagePresenterTest()
    {
        // applyIcon is replaced by a recorder, so each time the icon is put in effect shows up as
        // "apply".
        page.applyIcon = [this] { calls << QStringLiteral("apply"); };
    }

    // The pickers record "accent" and "custom". page is declared after calls, so it takes them
    // once calls exists.
    SettingsActions pickers()
    {
        SettingsActions actions;
        actions.openAccentPicker = [this] { calls << QStringLiteral("accent"); };
        actions.openColorPicker = [this] { calls << QStringLiteral("custom"); };
        return actions;
    }
    // Each card's name, marked "*" when selected, and its caption.
    static QString marks(const QVariantList& cards)
    {
        QStringList names;
        for (const QVariant& card : cards) {
            const QVariantMap map = card.toMap();
            QString name = map.value(QStringLiteral("name")).toString();
            if (map.value(QStringLiteral("selected")).toBool())
                name += u'*';
            // The caption is added in brackets only when it is not empty.
            if (!map.value(QStringLiteral("caption")).toString().isEmpty())
                name += QStringLiteral(" (") + map.value(QStringLiteral("caption")).toString() + u')';
            names << name;
        }
        return names.join(QStringLiteral(", "));
    }
    QStringList slotLabels() const
    {
        QStringList labels;
        for (const QVariant& slot : page.slotList())
            labels << slot.toMap().value(QStringLiteral("label")).toString();
        return labels;
    }

    TestEnvironment environment;
    // look refers into environment, and page takes look, so these members must stay in this order.
    Appearance& look = environment.appearance();
    QStringList calls;
    LookPagePresenter page{look, pickers()};
};

TEST_F(LookPagePresenterTest, OneUnlabelledSlotUntilTheNightSwitchAddsTheNight)
{
    look.setDayTheme(ThemeStyle::Glass);
    look.setNightTheme(ThemeStyle::Custom);
    look.setNightIcon(AppIconStyle::Wood);
    look.setSystemDark(true);
    // The night theme and icon are set, but with the switch off only the day slot shows.
    look.setNightSwitch(false);
    // With the switch off, there is a single slot and its label is empty.
    EXPECT_EQ(slotLabels(), QStringList{QString()});
    // The day's marks, even while the desktop is dark.
    EXPECT_EQ(marks(page.dayThemeCards()), QStringLiteral("Classic, Glass*, Custom"));
    EXPECT_EQ(marks(page.dayIconCards()),
              QStringLiteral("Sky* (The dusk sky), On Air (Cream radio, dark sky), Wood (The radio on wood)"));

    // Turning the switch on puts the icon in effect once and adds a Day and a Night slot.
    page.setNightSwitch(true);
    EXPECT_TRUE(look.nightSwitch());
    EXPECT_EQ(calls, QStringList{"apply"});
    EXPECT_EQ(slotLabels(), (QStringList{"Day", "Night"}));
    EXPECT_EQ(marks(page.nightThemeCards()), QStringLiteral("Classic, Glass, Custom*"));
    // The night's theme is Custom: its Sky is in the Custom colours; the day's stays plain.
    EXPECT_EQ(marks(page.nightIconCards()),
              QStringLiteral("Sky (In your Custom color), On Air (Cream radio, dark sky), Wood* (The radio on wood)"));
    // The "custom" flag marks the Sky card drawn in the Custom colours, and only the night's has
    // it.
    EXPECT_TRUE(page.nightIconCards().first().toMap().value(QStringLiteral("custom")).toBool());
    EXPECT_FALSE(page.dayIconCards().first().toMap().value(QStringLiteral("custom")).toBool());
}

TEST_F(LookPagePresenterTest, ChoicesWriteTheSlotAndOnlyIconsPutTheIconInEffect)
{
    QSignalSpy changed(&page, &LookPagePresenter::changed);
    // The bool picks the slot: false writes the day, true writes the night. Theme choices alone
    // never call applyIcon.
    page.chooseTheme(false, int(ThemeStyle::Custom));
    page.chooseTheme(true, int(ThemeStyle::Glass));
    EXPECT_TRUE(calls.isEmpty());
    page.chooseIcon(true, int(AppIconStyle::OnAir));
    page.chooseIcon(false, int(AppIconStyle::Wood));
    // The same again: written again, nothing else.
    page.chooseIcon(false, int(AppIconStyle::Wood));
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Custom);
    EXPECT_EQ(look.nightTheme(), ThemeStyle::Glass);
    EXPECT_EQ(look.nightIcon(), AppIconStyle::OnAir);
    EXPECT_EQ(look.dayIcon(), AppIconStyle::Wood);
    // The choice is stored in the defaults as the lowercase "wood" under dayIconKey.
    EXPECT_EQ(environment.defaults().stringValue(AppearanceKeys::dayIconKey), std::optional<QString>(QStringLiteral("wood")));
    // Each of the three icon choices, the repeat included, puts the icon in effect.
    EXPECT_EQ(calls, (QStringList{"apply", "apply", "apply"}));
    // At least three, since one choice may send changed more than once.
    EXPECT_GE(changed.count(), 3);
    EXPECT_EQ(marks(page.dayThemeCards()), QStringLiteral("Classic, Glass, Custom*"));

    // Out of range: nothing written.
    page.chooseTheme(false, 7);
    page.chooseIcon(false, -1);
    page.setGlassMode(3);
    EXPECT_EQ(look.dayTheme(), ThemeStyle::Custom);
    EXPECT_EQ(look.dayIcon(), AppIconStyle::Wood);
    EXPECT_EQ(look.glassMode(), GlassMode::Auto);
    page.setGlassMode(int(GlassMode::Dark));
    EXPECT_EQ(page.glassMode(), int(GlassMode::Dark));

    calls.clear();
    // Each edit goes to its own action, in call order.
    page.editAccent();
    page.editCustomColors();
    EXPECT_EQ(calls, (QStringList{"accent", "custom"}));
}

TEST_F(LookPagePresenterTest, MiniaturesAreDrawnInTheirThemesColours)
{
    look.setGlassMode(GlassMode::Auto);
    look.setSystemDark(false);
    const ThemeMiniature lightGlass = ThemeMiniature::of(ThemeStyle::Glass, look);
    EXPECT_EQ(lightGlass.background.stops.first().colour, QColor(0xDC, 0xD6, 0xE6));
    EXPECT_NEAR(lightGlass.face.alphaF(), 0.55, 0.01);
    // The outline widths differ by theme: 0.3 for Glass, 1 for Classic below.
    EXPECT_EQ(lightGlass.keyOutline, 0.3);
    // Automatic follows the desktop.
    look.setSystemDark(true);
    const ThemeMiniature darkGlass = ThemeMiniature::of(ThemeStyle::Glass, look);
    EXPECT_EQ(darkGlass.background.stops.last().colour, QColor(0x6B, 0x5A, 0x7E));
    EXPECT_NEAR(darkGlass.ink.alphaF(), 0.85, 0.01);
    look.setGlassMode(GlassMode::Light);
    // Light mode with a dark desktop draws the same background as Auto with a light one.
    EXPECT_EQ(ThemeMiniature::of(ThemeStyle::Glass, look).background, lightGlass.background);

    const ThemeMiniature classic = ThemeMiniature::of(ThemeStyle::Classic, look);
    // Classic draws the paper gradient with a white face, whatever the glass mode.
    EXPECT_EQ(classic.background, Palette::paperGradient());
    EXPECT_EQ(classic.face, QColor(Qt::white));
    EXPECT_EQ(classic.keyOutline, 1);

    // The Custom miniature follows the Custom colour as it is edited.
    look.colors().setCustomRampOn(false);
    look.colors().setCustomColor(RGB::fromHex("112233"));
    const QColor before = ThemeMiniature::of(ThemeStyle::Custom, look).background.stops.first().colour;
    look.colors().setCustomColor(RGB::fromHex("EEDDCC"));
    const ThemeMiniature custom = ThemeMiniature::of(ThemeStyle::Custom, look);
    EXPECT_NE(custom.background.stops.first().colour, before);
    // The face is the one customKeyFace gives for the same look.
    EXPECT_EQ(custom.face, Palette::customKeyFace(look).color());
}

} // namespace look_page_presenter_test
