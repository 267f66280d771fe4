/*
 * Tests the look model Appearance against values held in Defaults: how each property is read from
 * stored values, including the older keys `glass`, `customGradient` and `customGradientColor`,
 * with its fallbacks; that building the model writes nothing; how setters write and notify; and
 * how the effective theme, icon and glass lightness follow the night switch and system darkness.
 * Every case goes through readFrom, which empties both domains, writes only that case's values and
 * rebuilds the model, so no case sees another's values. Most tests are tables walked in a loop,
 * with SCOPED_TRACE naming the failing row.
 */
#include "look/Appearance.h"

#include "platform/files/Defaults.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace appearance_test {

using Stored = std::vector<std::pair<QString, QVariant>>;  // key, value in the application's domain

// Fixture around one TestEnvironment, which owns the Defaults store and builds the Appearance
// under test.
class AppearanceTest : public ::testing::Test {
protected:
    Defaults& defaults() { return environment.defaults(); }

    // A look model read from exactly these stored values.
    Appearance& readFrom(const Stored& stored)
    {
        // Both domains are emptied before writing, so values from an earlier table row cannot leak
        // in; the global domain matters because the glass tint is also looked up there.
        defaults().setDomain(Defaults::applicationDomain, {});
        defaults().setDomain(Defaults::globalDomain, {});
        for (const auto& [key, value] : stored)
            defaults().setValueIn(Defaults::applicationDomain, key, value);
        // The model is rebuilt only after the values are written, so it reads exactly them. Each
        // test uses the returned reference for the case it was made for.
        return environment.remakeAppearance();
    }

    // Looks only in the application's domain; an invalid QVariant comes back when the key was
    // never written, which expectStored relies on.
    QVariant storedValue(const QString& key) { return defaults().valueIn(Defaults::applicationDomain, key); }

    TestEnvironment environment;
};

// Same value and same stored type (a double must not come back as an integer).
void expectSameValue(const QVariant& actual, const QVariant& expected)
{
    // The type is compared first and both type names are printed, because QVariant equality alone
    // can treat a stored 1 and 1.0 as equal.
    EXPECT_EQ(actual.metaType(), expected.metaType()) << actual.metaType().name() << " / " << expected.metaType().name();
    EXPECT_EQ(actual, expected);
}

// A default-constructed QVariant is invalid; the tables use it for "not stored", and the loops
// skip such entries instead of writing them.
const QVariant absent;

// Fallbacks with an empty store. These are the baseline the other tables fall back to.
TEST_F(AppearanceTest, FreshDefaults)
{
    Appearance& a = readFrom({});
    EXPECT_TRUE(a.nightSwitch());
    EXPECT_EQ(a.dayTheme(), ThemeStyle::Classic);
    EXPECT_EQ(a.nightTheme(), ThemeStyle::Classic);
    EXPECT_EQ(a.glassMode(), GlassMode::Auto);
    // With nothing reported yet, the system counts as dark.
    EXPECT_TRUE(a.systemDark());
    EXPECT_DOUBLE_EQ(a.systemGlassTint(), 0.1);
    EXPECT_EQ(a.colors().customColor().text(), QStringLiteral("5B8DEF"));
    EXPECT_TRUE(a.colors().customRampOn());
    // Derived, not stored: the base 5B8DEF moved toward white by 0.5 × 0.85 = 0.425, e.g. red 0x5B
    // = 91 gives 91 + (255 − 91) × 0.425 ≈ 161 = 0xA1.
    EXPECT_EQ(a.colors().customRampColor().text(), QStringLiteral("A1BDF6"));
    EXPECT_EQ(a.colors().customRampStart(), 0.0);
    EXPECT_EQ(a.colors().customRampEnd(), 1.0);
    EXPECT_EQ(a.colors().glassAccent().text(), QStringLiteral("FFB2C6"));
    // The fallback text and the class's own default accent must agree.
    EXPECT_EQ(a.colors().glassAccent(), ThemeColors::defaultGlassAccent());
    EXPECT_EQ(a.colors().customNoise(), 0.0);
    EXPECT_EQ(a.player().coverStyle(), CoverStyle::AppleMusic);
    EXPECT_TRUE(a.player().menuBarPlayer());
    EXPECT_TRUE(a.player().playerVolume());
    EXPECT_FALSE(a.player().splitTransport());
    EXPECT_EQ(a.dayIcon(), AppIconStyle::Sky);
    EXPECT_EQ(a.nightIcon(), AppIconStyle::OnAir);
    // Night switch on and the system taken as dark until it reports.
    EXPECT_EQ(a.effectiveIcon(), AppIconStyle::OnAir);
    // Glass mode Auto with a dark system gives dark glass.
    EXPECT_FALSE(a.glassIsLight());
}

// The older keys make the model migrate values (theme Glass, a derived ramp colour), but
// construction must not store the migrated values or drop the old ones.
TEST_F(AppearanceTest, CreationWritesNothingBack)
{
    const Stored legacy = {{QStringLiteral("glass"), true},
                           {QStringLiteral("customGradient"), 0.3},
                           {QStringLiteral("customGradientColor"), QStringLiteral("#000")},
                           {QStringLiteral("appIcon"), QStringLiteral("wood")}};
    readFrom(legacy);
    QVariantMap expected;
    for (const auto& [key, value] : legacy)
        expected.insert(key, value);
    // Comparing the whole domain, not single keys, catches any key that construction added or
    // removed.
    EXPECT_EQ(defaults().domain(Defaults::applicationDomain), expected);
}

// Theme names match only in lower case. When `theme` is absent, unreadable or of the wrong kind,
// the bool flag `glass` decides, and only if it really is a bool. A night theme that is absent or
// unreadable falls back to the day theme.
TEST_F(AppearanceTest, DayAndNightThemes)
{
    struct Case {
        const char* name;
        QVariant theme, legacyGlass, nightTheme;
        ThemeStyle day, night;
    };
    const Case cases[] = {
        {"nothing stored", absent, absent, absent, ThemeStyle::Classic, ThemeStyle::Classic},
        {"capital Glass, flag true", QStringLiteral("Glass"), true, absent, ThemeStyle::Glass, ThemeStyle::Glass},
        {"capital Glass, flag false", QStringLiteral("Glass"), false, absent, ThemeStyle::Classic, ThemeStyle::Classic},
        {"only the flag", absent, true, absent, ThemeStyle::Glass, ThemeStyle::Glass},
        {"flag of the wrong kind", absent, QStringLiteral("true"), absent, ThemeStyle::Classic, ThemeStyle::Classic},
        {"theme of the wrong kind", true, true, absent, ThemeStyle::Glass, ThemeStyle::Glass},
        {"stored theme beats the flag", QStringLiteral("classic"), true, absent, ThemeStyle::Classic,
         ThemeStyle::Classic},
        {"custom", QStringLiteral("custom"), absent, absent, ThemeStyle::Custom, ThemeStyle::Custom},
        {"own night theme", QStringLiteral("glass"), absent, QStringLiteral("custom"), ThemeStyle::Glass,
         ThemeStyle::Custom},
        {"night classic", QStringLiteral("custom"), absent, QStringLiteral("classic"), ThemeStyle::Custom,
         ThemeStyle::Classic},
        {"unknown night theme", absent, true, QStringLiteral("Custom"), ThemeStyle::Glass, ThemeStyle::Glass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored stored;
        // Only the valid entries of the row become stored values, so "absent" really means the key
        // does not exist.
        for (const auto& [key, value] : {std::pair{QStringLiteral("theme"), c.theme},
                                         std::pair{QStringLiteral("glass"), c.legacyGlass},
                                         std::pair{QStringLiteral("nightTheme"), c.nightTheme}})
            if (value.isValid())
                stored.push_back({key, value});
        Appearance& a = readFrom(stored);
        EXPECT_EQ(a.dayTheme(), c.day);
        EXPECT_EQ(a.nightTheme(), c.night);
    }
}

// With no bool `customRampOn`, the switch comes from `customGradient`. 0.01 or less reads as off,
// 0.02 as on, and whole numbers count. A text amount is ignored, leaving the default on. A switch
// stored as text is ignored too, and the amount decides.
TEST_F(AppearanceTest, RampSwitchFromTheLegacyAmount)
{
    struct Case {
        const char* name;
        QVariant rampOn, legacyAmount;
        bool expected;
    };
    const Case cases[] = {
        {"nothing stored", absent, absent, true},
        {"amount 0.01", absent, 0.01, false},
        {"amount 0.02", absent, 0.02, true},
        {"amount 0", absent, 0.0, false},
        {"whole-number amount 1", absent, qint64(1), true},
        {"whole-number amount 0", absent, qint64(0), false},
        {"amount as text", absent, QStringLiteral("0.0"), true},
        {"stored off beats the amount", false, 0.5, false},
        {"stored on beats the amount", true, 0.0, true},
        {"switch of the wrong kind", QStringLiteral("yes"), 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored stored;
        if (c.rampOn.isValid())
            stored.push_back({QStringLiteral("customRampOn"), c.rampOn});
        if (c.legacyAmount.isValid())
            stored.push_back({QStringLiteral("customGradient"), c.legacyAmount});
        EXPECT_EQ(readFrom(stored).colors().customRampOn(), c.expected);
    }
}

// A readable stored ramp colour wins. Otherwise it is derived from the base colour (default 5B8DEF
// if unreadable) and the amount (default 0.5 if absent or text). Without a readable legacy colour
// it moves toward white by amount × 0.85; with one it moves toward that colour by the amount
// itself, clamped. Example: FF0000 toward 0000FF by 0.2 gives red 255 × 0.8 = 204 = CC and blue
// 255 × 0.2 = 51 = 33.
TEST_F(AppearanceTest, RampColourAndItsMigration)
{
    struct Case {
        const char* name;
        QVariant rampColor, customColor, legacyAmount, legacyColor;
        const char* expected;
    };
    const Case cases[] = {
        {"three digits after a hash, legacy keys ignored", QStringLiteral("#abc"), QStringLiteral("FF0000"), 0.2,
         QStringLiteral("000000"), "AABBCC"},
        {"nothing stored: toward white by 0.5 x 0.85", absent, absent, absent, absent, "A1BDF6"},
        {"own base toward white", absent, QStringLiteral("FF0000"), absent, absent, "FF6C6C"},
        {"unreadable base", absent, QStringLiteral("red"), absent, absent, "A1BDF6"},
        {"toward white by the amount x 0.85", absent, absent, 0.2, absent, "77A0F2"},
        {"toward the legacy colour by the amount", absent, QStringLiteral("FF0000"), 0.2, QStringLiteral("0000FF"),
         "CC0033"},
        {"legacy colour, amount as text", QStringLiteral("nonsense"), QStringLiteral("FF0000"), QStringLiteral("x"),
         QStringLiteral("#00F"), "800080"},
        {"legacy white is not scaled", absent, absent, 0.5, QStringLiteral("FFFFFF"), "ADC6F7"},
        {"unreadable legacy colour", absent, absent, 0.2, QStringLiteral("blue"), "77A0F2"},
        {"mix beyond the legacy colour is clamped", absent, absent, 2.0, QStringLiteral("000000"), "000000"},
        {"ramp colour of the wrong kind", qint64(0xAABBCC), absent, absent, absent, "A1BDF6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored stored;
        for (const auto& [key, value] : {std::pair{QStringLiteral("customRampColor"), c.rampColor},
                                         std::pair{QStringLiteral("customColor"), c.customColor},
                                         std::pair{QStringLiteral("customGradient"), c.legacyAmount},
                                         std::pair{QStringLiteral("customGradientColor"), c.legacyColor}})
            if (value.isValid())
                stored.push_back({key, value});
        EXPECT_EQ(readFrom(stored).colors().customRampColor().text(), QString::fromLatin1(c.expected));
        // The static reader works on the Defaults directly, without a model, and must give the
        // same colour as the model does.
        EXPECT_EQ(ThemeColors::readCustomRampColor(defaults()).text(), QString::fromLatin1(c.expected));
    }
}

// Icon names match only in lower case, and an unknown or non-text day icon gives Sky. With no
// readable night icon, the night icon follows the day icon, except that a Sky day icon gives
// OnAir.
TEST_F(AppearanceTest, AppIcons)
{
    struct Case {
        QVariant appIcon, nightIcon;
        AppIconStyle day, night;
    };
    const Case cases[] = {
        {absent, absent, AppIconStyle::Sky, AppIconStyle::OnAir},
        {QStringLiteral("wood"), absent, AppIconStyle::Wood, AppIconStyle::Wood},
        {QStringLiteral("onAir"), absent, AppIconStyle::OnAir, AppIconStyle::OnAir},
        {QStringLiteral("sky"), absent, AppIconStyle::Sky, AppIconStyle::OnAir},
        {QStringLiteral("garbage"), absent, AppIconStyle::Sky, AppIconStyle::OnAir},
        {QStringLiteral("Wood"), absent, AppIconStyle::Sky, AppIconStyle::OnAir},
        {true, absent, AppIconStyle::Sky, AppIconStyle::OnAir},
        {QStringLiteral("wood"), QStringLiteral("sky"), AppIconStyle::Wood, AppIconStyle::Sky},
        {absent, QStringLiteral("wood"), AppIconStyle::Sky, AppIconStyle::Wood},
        {QStringLiteral("onAir"), QStringLiteral("bogus"), AppIconStyle::OnAir, AppIconStyle::OnAir},
        {QStringLiteral("wood"), QStringLiteral("Sky"), AppIconStyle::Wood, AppIconStyle::Wood},
    };
    for (const Case& c : cases) {
        // The rows have no name, so the trace prints both stored values instead.
        SCOPED_TRACE(testing::Message() << "appIcon " << c.appIcon.toString().toStdString() << ", nightIcon "
                                        << c.nightIcon.toString().toStdString());
        Stored stored;
        if (c.appIcon.isValid())
            stored.push_back({QStringLiteral("appIcon"), c.appIcon});
        if (c.nightIcon.isValid())
            stored.push_back({QStringLiteral("nightIcon"), c.nightIcon});
        Appearance& a = readFrom(stored);
        EXPECT_EQ(a.dayIcon(), c.day);
        EXPECT_EQ(a.nightIcon(), c.night);
    }
}

// One stored value and what the property reads; the read is turned into a
// comparable value (enumerations as integers, colours as their text).
TEST_F(AppearanceTest, OtherStoredValuesAndTheirFallbacks)
{
    using Read = std::function<QVariant(const Appearance&)>;
    // Each reader wraps its property in a QVariant, so one table can hold properties of different
    // types. Enumerations become int to match the int expectations.
    const Read glassMode = [](const Appearance& a) { return QVariant(int(a.glassMode())); };
    const Read coverStyle = [](const Appearance& a) { return QVariant(int(a.player().coverStyle())); };
    const Read customColor = [](const Appearance& a) { return QVariant(a.colors().customColor().text()); };
    const Read glassAccent = [](const Appearance& a) { return QVariant(a.colors().glassAccent().text()); };
    const Read rampStart = [](const Appearance& a) { return QVariant(a.colors().customRampStart()); };
    const Read rampEnd = [](const Appearance& a) { return QVariant(a.colors().customRampEnd()); };
    const Read noise = [](const Appearance& a) { return QVariant(a.colors().customNoise()); };
    const Read nightSwitch = [](const Appearance& a) { return QVariant(a.nightSwitch()); };
    const Read menuBarPlayer = [](const Appearance& a) { return QVariant(a.player().menuBarPlayer()); };
    const Read playerVolume = [](const Appearance& a) { return QVariant(a.player().playerVolume()); };
    const Read splitTransport = [](const Appearance& a) { return QVariant(a.player().splitTransport()); };
    struct Case {
        const char* key;
        QVariant stored;
        Read read;
        QVariant expected;
    };
    // Each row stores one key and checks one property. Colours are trimmed, may start with a hash
    // and may use three digits, but a bad digit or five digits brings the default. Positions and
    // grain accept doubles and whole numbers but not text or bools. Bool properties accept only
    // real bools; 0, "no" or 0.0 bring the default.
    const Case cases[] = {
        {"glassMode", QStringLiteral("light"), glassMode, int(GlassMode::Light)},
        {"glassMode", QStringLiteral("dark"), glassMode, int(GlassMode::Dark)},
        {"glassMode", QStringLiteral("auto"), glassMode, int(GlassMode::Auto)},
        {"glassMode", QStringLiteral("Dark"), glassMode, int(GlassMode::Auto)},
        {"glassMode", true, glassMode, int(GlassMode::Auto)},
        {"coverStyle", QStringLiteral("mosaic"), coverStyle, int(CoverStyle::Mosaic)},
        {"coverStyle", QStringLiteral("custom"), coverStyle, int(CoverStyle::Custom)},
        {"coverStyle", QStringLiteral("appleMusic"), coverStyle, int(CoverStyle::AppleMusic)},
        {"coverStyle", QStringLiteral("Mosaic"), coverStyle, int(CoverStyle::AppleMusic)},
        {"coverStyle", qint64(0), coverStyle, int(CoverStyle::AppleMusic)},
        {"customColor", QStringLiteral(" #abc "), customColor, QStringLiteral("AABBCC")},
        {"customColor", QStringLiteral("5B8DEG"), customColor, QStringLiteral("5B8DEF")},
        {"glassAccent", QStringLiteral("123456"), glassAccent, QStringLiteral("123456")},
        {"glassAccent", QStringLiteral("#12345"), glassAccent, QStringLiteral("FFB2C6")},
        // Positions and grain are taken as stored, not clamped.
        {"customRampStart", 0.3, rampStart, 0.3},
        {"customRampStart", -0.5, rampStart, -0.5},
        {"customRampEnd", qint64(2), rampEnd, 2.0},
        {"customRampEnd", QStringLiteral("0.5"), rampEnd, 1.0},
        {"customNoise", 1.5, noise, 1.5},
        {"customNoise", false, noise, 0.0},
        {"nightSwitch", false, nightSwitch, false},
        {"nightSwitch", qint64(0), nightSwitch, true},
        {"menuBarPlayer", false, menuBarPlayer, false},
        {"menuBarPlayer", QStringLiteral("no"), menuBarPlayer, true},
        {"playerVolume", false, playerVolume, false},
        {"playerVolume", 0.0, playerVolume, true},
        {"splitTransport", true, splitTransport, true},
        {"splitTransport", QStringLiteral("true"), splitTransport, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored.toString().toStdString() << " ("
                                        << c.stored.metaType().name() << ")");
        // The key is written alone, so any other property in the model is at its fallback.
        EXPECT_EQ(c.read(readFrom({{QString::fromLatin1(c.key), c.stored}})), c.expected);
    }
}

// The tint is clamped to [0, 1]. Text is ignored, giving 0.1. If the application's domain has no
// tint, the global domain is used; if both have one, the application's value wins.
TEST_F(AppearanceTest, SystemGlassTintIsClampedAndFoundInTheGlobalDomain)
{
    struct Case {
        const char* name;
        QVariant application, global;
        double expected;
    };
    const Case cases[] = {
        {"absent", absent, absent, 0.1},
        {"above 1", 1.7, absent, 1},
        {"below 0", -0.2, absent, 0},
        {"zero", 0.0, absent, 0},
        {"text", QStringLiteral("0.5"), absent, 0.1},
        {"global", absent, 0.35, 0.35},
        {"global above 1", absent, 1.7, 1},
        {"global whole number", absent, qint64(1), 1},
        {"global text", absent, QStringLiteral("0.5"), 0.1},
        {"the application's domain first", 0.2, 0.7, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The absent rows pass the invalid QVariant straight to setValueIn; the expected 0.1 shows
        // it is then read as no value.
        readFrom({});
        defaults().setValueIn(Defaults::applicationDomain, AppearanceKeys::glassTintKey, c.application);
        defaults().setValueIn(Defaults::globalDomain, AppearanceKeys::glassTintKey, c.global);
        // The model is rebuilt so it reads the values set after readFrom. The model and the static
        // reader are both checked against the same expectation.
        EXPECT_DOUBLE_EQ(environment.remakeAppearance().systemGlassTint(), c.expected);
        EXPECT_DOUBLE_EQ(Appearance::readSystemGlassTint(defaults()), c.expected);
    }
}

// Assigning writes the key every time (also an unchanged value) in its stored form,
// and notifies only on a change; three properties are never written.
TEST_F(AppearanceTest, AssignmentWritesAlwaysAndNotifiesOnChange)
{
    using Assign = std::function<void(Appearance&)>;
    // The change signal of the property, on the object that declares it.
    using Spy = std::function<std::unique_ptr<QSignalSpy>(Appearance&)>;
    // The three factories differ only in which object carries the signal: the model itself, its
    // colors() or its player().
    auto own = [](void (Appearance::*signal)()) {
        return Spy([signal](Appearance& a) { return std::make_unique<QSignalSpy>(&a, signal); });
    };
    auto colour = [](void (ThemeColors::*signal)()) {
        return Spy([signal](Appearance& a) { return std::make_unique<QSignalSpy>(&a.colors(), signal); });
    };
    auto option = [](void (PlayerOptions::*signal)()) {
        return Spy([signal](Appearance& a) { return std::make_unique<QSignalSpy>(&a.player(), signal); });
    };
    struct Case {
        const char* name;
        QString key;  // empty: no key of its own
        Assign assignCurrent;
        Assign assignOther;
        Spy spy;
        // Together with `key`, this tells the shape of a row. An empty key skips the stored-value
        // check, and an absent stored value also demands that nothing at all was written.
        QVariant storedCurrent;  // absent: never written
        QVariant storedOther;
    };
    // A colour that differs from another by less than a byte still counts as a change.
    auto nudged = [](RGB c) { return RGB{c.r, c.g, c.b + 1e-9}; };
    // Each row gives a reassignment of the current value, an assignment of a different value, the
    // change signal to watch, and the stored form expected after each. Doubles are stored as
    // doubles (0.0, not 0), and enumerations as lower-case text.
    const Case cases[] = {
        {"nightSwitch", QStringLiteral("nightSwitch"), [](Appearance& a) { a.setNightSwitch(a.nightSwitch()); },
         [](Appearance& a) { a.setNightSwitch(false); }, own(&Appearance::nightSwitchChanged), true, false},
        {"dayTheme", QStringLiteral("theme"), [](Appearance& a) { a.setDayTheme(a.dayTheme()); },
         [](Appearance& a) { a.setDayTheme(ThemeStyle::Glass); }, own(&Appearance::dayThemeChanged),
         QStringLiteral("classic"), QStringLiteral("glass")},
        {"nightTheme", QStringLiteral("nightTheme"), [](Appearance& a) { a.setNightTheme(a.nightTheme()); },
         [](Appearance& a) { a.setNightTheme(ThemeStyle::Custom); }, own(&Appearance::nightThemeChanged),
         QStringLiteral("classic"), QStringLiteral("custom")},
        {"glassMode", QStringLiteral("glassMode"), [](Appearance& a) { a.setGlassMode(a.glassMode()); },
         [](Appearance& a) { a.setGlassMode(GlassMode::Dark); }, own(&Appearance::glassModeChanged),
         QStringLiteral("auto"), QStringLiteral("dark")},
        {"systemDark", QString(), [](Appearance& a) { a.setSystemDark(a.systemDark()); },
         [](Appearance& a) { a.setSystemDark(false); }, own(&Appearance::systemDarkChanged), absent, absent},
        {"systemGlassTint", AppearanceKeys::glassTintKey,
         [](Appearance& a) { a.setSystemGlassTint(a.systemGlassTint()); },
         [](Appearance& a) { a.setSystemGlassTint(0.5); }, own(&Appearance::systemGlassTintChanged), absent, absent},
        {"customColor", QStringLiteral("customColor"), [](Appearance& a) { a.colors().setCustomColor(a.colors().customColor()); },
         [&](Appearance& a) { a.colors().setCustomColor(nudged(a.colors().customColor())); }, colour(&ThemeColors::customColorChanged),
         QStringLiteral("5B8DEF"), QStringLiteral("5B8DEF")},
        {"customRampOn", QStringLiteral("customRampOn"), [](Appearance& a) { a.colors().setCustomRampOn(a.colors().customRampOn()); },
         [](Appearance& a) { a.colors().setCustomRampOn(false); }, colour(&ThemeColors::customRampOnChanged), true, false},
        {"customRampColor", QStringLiteral("customRampColor"),
         [](Appearance& a) { a.colors().setCustomRampColor(a.colors().customRampColor()); },
         [](Appearance& a) { a.colors().setCustomRampColor(RGB{1, 0.5, 0}); }, colour(&ThemeColors::customRampColorChanged),
         QStringLiteral("A1BDF6"), QStringLiteral("FF8000")},
        {"customRampStart", QStringLiteral("customRampStart"),
         [](Appearance& a) { a.colors().setCustomRampStart(a.colors().customRampStart()); },
         [](Appearance& a) { a.colors().setCustomRampStart(0.25); }, colour(&ThemeColors::customRampStartChanged), 0.0, 0.25},
        {"customRampEnd", QStringLiteral("customRampEnd"),
         [](Appearance& a) { a.colors().setCustomRampEnd(a.colors().customRampEnd()); },
         [](Appearance& a) { a.colors().setCustomRampEnd(2.0); }, colour(&ThemeColors::customRampEndChanged), 1.0, 2.0},
        {"glassAccent", QStringLiteral("glassAccent"), [](Appearance& a) { a.colors().setGlassAccent(a.colors().glassAccent()); },
         [](Appearance& a) { a.colors().setGlassAccent(RGB::fromHex("abcdef")); }, colour(&ThemeColors::glassAccentChanged),
         QStringLiteral("FFB2C6"), QStringLiteral("ABCDEF")},
        {"customNoise", QStringLiteral("customNoise"), [](Appearance& a) { a.colors().setCustomNoise(a.colors().customNoise()); },
         [](Appearance& a) { a.colors().setCustomNoise(0.4); }, colour(&ThemeColors::customNoiseChanged), 0.0, 0.4},
        {"coverStyle", QStringLiteral("coverStyle"), [](Appearance& a) { a.player().setCoverStyle(a.player().coverStyle()); },
         [](Appearance& a) { a.player().setCoverStyle(CoverStyle::Mosaic); }, option(&PlayerOptions::coverStyleChanged),
         QStringLiteral("appleMusic"), QStringLiteral("mosaic")},
        {"menuBarPlayer", QStringLiteral("menuBarPlayer"),
         [](Appearance& a) { a.player().setMenuBarPlayer(a.player().menuBarPlayer()); },
         [](Appearance& a) { a.player().setMenuBarPlayer(false); }, option(&PlayerOptions::menuBarPlayerChanged), absent, absent},
        {"playerVolume", QStringLiteral("playerVolume"), [](Appearance& a) { a.player().setPlayerVolume(a.player().playerVolume()); },
         [](Appearance& a) { a.player().setPlayerVolume(false); }, option(&PlayerOptions::playerVolumeChanged), true, false},
        {"splitTransport", QStringLiteral("splitTransport"),
         [](Appearance& a) { a.player().setSplitTransport(a.player().splitTransport()); },
         [](Appearance& a) { a.player().setSplitTransport(true); }, option(&PlayerOptions::splitTransportChanged), false, true},
        {"dayIcon", QStringLiteral("appIcon"), [](Appearance& a) { a.setDayIcon(a.dayIcon()); },
         [](Appearance& a) { a.setDayIcon(AppIconStyle::Wood); }, own(&Appearance::dayIconChanged),
         QStringLiteral("sky"), QStringLiteral("wood")},
        {"nightIcon", QStringLiteral("nightIcon"), [](Appearance& a) { a.setNightIcon(a.nightIcon()); },
         [](Appearance& a) { a.setNightIcon(AppIconStyle::Sky); }, own(&Appearance::nightIconChanged),
         QStringLiteral("onAir"), QStringLiteral("sky")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Appearance& a = readFrom({});
        // The spy is attached after the model is built, so signals from construction are not
        // counted.
        const std::unique_ptr<QSignalSpy> spy = c.spy(a);
        QSignalSpy& changed = *spy;
        auto expectStored = [&](const QVariant& expected) {
            if (!c.key.isEmpty())
                expectSameValue(storedValue(c.key), expected);
            // For properties that are never written, the global domain must lack the key and the
            // application's domain must stay empty.
            if (!expected.isValid()) {
                EXPECT_FALSE(defaults().valueIn(Defaults::globalDomain, c.key).isValid());
                EXPECT_TRUE(defaults().domain(Defaults::applicationDomain).isEmpty());
            }
        };

        // Reassigning the value read from the model must write the stored form but emit nothing.
        c.assignCurrent(a);
        EXPECT_EQ(changed.count(), 0);
        expectStored(c.storedCurrent);

        // A different value emits exactly once and is written.
        c.assignOther(a);
        EXPECT_EQ(changed.count(), 1);
        expectStored(c.storedOther);

        // Unchanged again: still written, not notified.
        defaults().setDomain(Defaults::applicationDomain, {});
        // The model now holds the other value, so this is again an unchanged assignment. The
        // domain was emptied just before, so finding storedOther proves the write happened anyway.
        c.assignCurrent(a);
        EXPECT_EQ(changed.count(), 1);
        expectStored(c.storedOther);
    }
}

// Reassigning migrated values writes the new keys in their new form and leaves the old keys as
// they were stored.
TEST_F(AppearanceTest, MigrationNeverWritesTheLegacyKeys)
{
    Appearance& a = readFrom({{QStringLiteral("glass"), true},
                              {QStringLiteral("customGradient"), 0.3},
                              {QStringLiteral("customGradientColor"), QStringLiteral("000000")}});
    a.setDayTheme(a.dayTheme());
    a.colors().setCustomRampOn(a.colors().customRampOn());
    a.colors().setCustomRampColor(a.colors().customRampColor());
    expectSameValue(storedValue(QStringLiteral("glass")), true);
    expectSameValue(storedValue(QStringLiteral("customGradient")), 0.3);
    expectSameValue(storedValue(QStringLiteral("customGradientColor")), QStringLiteral("000000"));
    // The migrated values are what gets written.
    expectSameValue(storedValue(QStringLiteral("theme")), QStringLiteral("glass"));
    expectSameValue(storedValue(QStringLiteral("customRampOn")), true);
    // 5B8DEF moved toward 000000 by 0.3: red 91 × 0.7 ≈ 64 = 40, green 141 × 0.7 ≈ 99 = 63, blue
    // 239 × 0.7 ≈ 167 = A7.
    expectSameValue(storedValue(QStringLiteral("customRampColor")), QStringLiteral("4063A7"));
}

// Night means the night switch is on and the system is dark. Night picks the night theme and icon
// (Custom, Sky), otherwise the day ones (Glass, Wood).
TEST_F(AppearanceTest, NightRule)
{
    struct Case {
        bool nightSwitch, systemDark, night;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
        {false, false, false},
    };
    Appearance& a = readFrom({{QStringLiteral("theme"), QStringLiteral("glass")},
                              {QStringLiteral("nightTheme"), QStringLiteral("custom")},
                              {QStringLiteral("appIcon"), QStringLiteral("wood")},
                              {QStringLiteral("nightIcon"), QStringLiteral("sky")}});
    // Before the system reports, it counts as dark.
    EXPECT_EQ(a.effectiveTheme(), ThemeStyle::Custom);
    EXPECT_EQ(a.effectiveIcon(), AppIconStyle::Sky);
    // One model is reused across the rows, so each row sets both inputs rather than relying on the
    // previous row.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "night switch " << c.nightSwitch << ", system dark " << c.systemDark);
        a.setNightSwitch(c.nightSwitch);
        a.setSystemDark(c.systemDark);
        EXPECT_EQ(a.effectiveTheme(), c.night ? ThemeStyle::Custom : ThemeStyle::Glass);
        EXPECT_EQ(a.effectiveIcon(), c.night ? AppIconStyle::Sky : AppIconStyle::Wood);
    }
}

// With an empty store the effective theme stays Classic throughout. The lightness is still
// computed: Auto follows the system, while Light and Dark are fixed.
TEST_F(AppearanceTest, GlassLightnessIgnoresTheTheme)
{
    struct Case {
        GlassMode mode;
        bool systemDark, light;
    };
    const Case cases[] = {
        {GlassMode::Auto, false, true},  {GlassMode::Auto, true, false},  {GlassMode::Light, true, true},
        {GlassMode::Light, false, true}, {GlassMode::Dark, false, false}, {GlassMode::Dark, true, false},
    };
    Appearance& a = readFrom({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", system dark " << c.systemDark);
        a.setGlassMode(c.mode);
        a.setSystemDark(c.systemDark);
        EXPECT_EQ(a.effectiveTheme(), ThemeStyle::Classic);
        EXPECT_EQ(a.glassIsLight(), c.light);
    }
}

// Every row starts at night (switch on, system taken as dark) with distinct day and night themes
// and icons, so any flip of night changes the theme and the icon.
TEST_F(AppearanceTest, DerivedValuesNotifyWhenTheirInputsChange)
{
    struct Case {
        const char* name;
        std::function<void(Appearance&)> prepare, act;
        // Expected emission counts of effectiveThemeChanged, effectiveIconChanged and
        // glassIsLightChanged.
        int theme, icon, light;  // notifications expected
    };
    const auto nothing = [](Appearance&) {};
    // Makes it day, so day-theme and day-icon changes are the ones in effect.
    const auto daylight = [](Appearance& a) { a.setSystemDark(false); };
    // Switching the night switch off changes theme and icon but not the lightness, which depends
    // only on glass mode and the system. Setting a value that is not in effect, or reporting dark
    // again, emits nothing.
    const Case cases[] = {
        {"system turns light", nothing, [](Appearance& a) { a.setSystemDark(false); }, 1, 1, 1},
        {"night switch off", nothing, [](Appearance& a) { a.setNightSwitch(false); }, 1, 1, 0},
        {"night theme in effect", nothing, [](Appearance& a) { a.setNightTheme(ThemeStyle::Classic); }, 1, 0, 0},
        {"night icon in effect", nothing, [](Appearance& a) { a.setNightIcon(AppIconStyle::OnAir); }, 0, 1, 0},
        {"day theme in effect", daylight, [](Appearance& a) { a.setDayTheme(ThemeStyle::Custom); }, 1, 0, 0},
        {"day icon in effect", daylight, [](Appearance& a) { a.setDayIcon(AppIconStyle::Sky); }, 0, 1, 0},
        {"glass mode", nothing, [](Appearance& a) { a.setGlassMode(GlassMode::Light); }, 0, 0, 1},
        {"system still dark", nothing, [](Appearance& a) { a.setSystemDark(true); }, 0, 0, 0},
        {"unrelated properties", nothing,
         [](Appearance& a) {
             a.colors().setCustomColor(whiteRGB);
             a.player().setCoverStyle(CoverStyle::Mosaic);
             a.setSystemGlassTint(0.9);
         },
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Appearance& a = readFrom({{QStringLiteral("theme"), QStringLiteral("glass")},
                                  {QStringLiteral("nightTheme"), QStringLiteral("custom")},
                                  {QStringLiteral("appIcon"), QStringLiteral("wood")},
                                  {QStringLiteral("nightIcon"), QStringLiteral("sky")}});
        // Runs before the spies exist, so signals caused by the preparation are not counted.
        c.prepare(a);
        QSignalSpy theme(&a, &Appearance::effectiveThemeChanged);
        QSignalSpy icon(&a, &Appearance::effectiveIconChanged);
        QSignalSpy light(&a, &Appearance::glassIsLightChanged);
        c.act(a);
        EXPECT_EQ(theme.count(), c.theme);
        EXPECT_EQ(icon.count(), c.icon);
        EXPECT_EQ(light.count(), c.light);
    }
}

// Views redraw on `changed`: once per change of a stored property, never for a
// write of the same value, however many derived values follow.
TEST_F(AppearanceTest, OneChangeSignalPerStoredChange)
{
    // Glass by day and Custom at night, so a change of system darkness changes the effective
    // theme.
    Appearance& a = readFrom({{QStringLiteral("theme"), QStringLiteral("glass")},
                              {QStringLiteral("nightTheme"), QStringLiteral("custom")}});
    // Set before the spy, so the next call is a real change from light to dark.
    a.setSystemDark(false);
    QSignalSpy changed(&a, &Appearance::changed);
    a.setSystemDark(true);  // the theme, the icon and the glass all follow
    // One `changed` for one stored change, even though three derived values moved.
    EXPECT_EQ(changed.count(), 1);
    a.setSystemDark(true);
    EXPECT_EQ(changed.count(), 1);
    a.colors().setCustomNoise(0.4);
    a.player().setSplitTransport(true);
    // Changes on colors() and player() each raise the model's `changed` as well: one from before
    // plus these two.
    EXPECT_EQ(changed.count(), 3);
}

} // namespace appearance_test
