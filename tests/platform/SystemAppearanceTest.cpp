/*
 * Checks that SystemAppearance reads dark mode from the global interface style setting when it
 * holds text, and otherwise from the application palette. It also checks that darkChanged is sent
 * only when that answer changes. The fixture silences the desktop portal and restores the original
 * palette when it ends.
 */
#include "platform/screen/SystemAppearance.h"

#include "platform/files/Defaults.h"
#include "platform/desktop/DesktopSettings.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace system_appearance_test {

class SystemAppearanceTest : public testing::Test {
protected:
    // The palette is application-wide, so it is restored for later tests.
    ~SystemAppearanceTest() override { QGuiApplication::setPalette(m_original); }

    void setPalette(bool dark)
    {
        QPalette palette = m_original;
        // Only the window and window text colours are changed from the original palette: dark text
        // on light, or light on dark.
        palette.setColor(QPalette::Window, dark ? QColor(0x26, 0x26, 0x26) : QColor(0xEF, 0xEF, 0xEF));
        palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
        QGuiApplication::setPalette(palette);
    }
    void setStyle(const QVariant& value)
    {
        // Always writes the global domain, which is the one the appearance reads.
        environment.defaults().setValueIn(Defaults::globalDomain, SystemAppearance::interfaceStyleKey, value);
    }

    TestEnvironment environment;
    // A desktop that says nothing: no portal on this connection.
    DesktopSettings silentDesktop{QDBusConnection(QStringLiteral("no desktop"))};
    SharedInstance<DesktopSettings>::Scope silentDesktopInstalled{silentDesktop};

private:
    const QPalette m_original = QGuiApplication::palette();
};

TEST_F(SystemAppearanceTest, SettingDecidesWhenPresentElseThePalette)
{
    // Only the exact text "Dark" means dark, so "dark" in lower case means light; a value that is
    // not text leaves the decision to the palette.
    const struct {
        const char* name;
        QVariant style;
        bool darkPalette;
        bool dark;
    } cases[] = {
        {"absent, light palette", {}, false, false},
        {"absent, dark palette", {}, true, true},
        {"Dark, light palette", QStringLiteral("Dark"), false, true},
        {"Light, dark palette", QStringLiteral("Light"), true, false},
        {"dark in lower case", QStringLiteral("dark"), true, false},
        {"not text: as if absent", qint64(1), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPalette(c.darkPalette);
        setStyle(c.style);
        EXPECT_EQ(SystemAppearance::readDark(environment.defaults()), c.dark);
        EXPECT_EQ(SystemAppearance(environment.defaults()).isDark(), c.dark);
    }
}

TEST_F(SystemAppearanceTest, TellsOfRealChangesOnly)
{
    setPalette(false);
    SystemAppearance appearance(environment.defaults());
    QSignalSpy changes(&appearance, &SystemAppearance::darkChanged);
    ASSERT_FALSE(appearance.isDark());

    setStyle(QStringLiteral("Dark"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), true);
    EXPECT_TRUE(appearance.isDark());

    setPalette(true);  // the setting still decides, and says the same
    // setString writes outside the global domain, so the appearance ignores it.
    environment.defaults().setString(SystemAppearance::interfaceStyleKey, QStringLiteral("Light"));  // not global
    EXPECT_EQ(changes.count(), 0);

    // Clearing the setting hands the decision to the palette, which is dark, so the answer stays
    // the same.
    setStyle({});  // the palette, dark now, takes over: no change
    EXPECT_EQ(changes.count(), 0);

    // From here on the palette decides: light gives false, and dark again gives true.
    setPalette(false);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), false);
    EXPECT_FALSE(appearance.isDark());

    setPalette(true);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toBool(), true);
}

} // namespace system_appearance_test
