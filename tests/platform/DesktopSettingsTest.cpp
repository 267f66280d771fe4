// The desktop's dark style and animation switch through a stand-in settings portal
// on a private bus: read at start, followed live, and what Mivaro makes of them
// (SystemAppearance, ReduceMotion), the global values staying the user's override.

#include "platform/desktop/DesktopSettings.h"

#include "platform/desktop/DesktopBus.h"
#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/screen/SystemAppearance.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace desktop_settings_test {

using SettingGroups = QMap<QString, QVariantMap>;

// The portal's Settings interface, answering ReadAll from `groups`; set() changes a
// value and sends SettingChanged, as the desktop's portal does.
class StandInPortal final : public QDBusVirtualObject {
public:
    // The meta type registration lets a map of groups be marshalled as the ReadAll reply; the
    // object is registered at the portal path before the service name is taken.
    StandInPortal(QDBusConnection connection, SettingGroups groups)
        : m_connection(std::move(connection)), m_groups(std::move(groups))
    {
        qDBusRegisterMetaType<SettingGroups>();
        m_connection.registerVirtualObject(DesktopBus::portalPath, this);
        m_connection.registerService(DesktopBus::portalService);
    }

    // Gives up the name and the object so that the next case's portal can register the same
    // service and path on the shared bus.
    ~StandInPortal() override
    {
        m_connection.unregisterService(DesktopBus::portalService);
        m_connection.unregisterObject(DesktopBus::portalPath);
    }

    QString introspect(const QString&) const override { return {}; }

    // Only ReadAll on the Settings interface is answered; returning false leaves any other message
    // unhandled by this object.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != DesktopBus::portalSettings || message.member() != u"ReadAll")
            return false;
        // The first argument lists the group names asked for, and only groups this portal holds go
        // into the reply, so an unknown group gets no entry at all; e.g. asked for appearance,
        // gnome and kde with only appearance held, the reply carries one group.
        SettingGroups asked;
        for (const QString& group : message.arguments().value(0).toStringList())
            if (m_groups.contains(group))
                asked.insert(group, m_groups.value(group));
        connection.send(message.createReply(QVariant::fromValue(asked)));
        return true;
    }

    void set(const QString& group, const QString& key, const QVariant& value)
    {
        // The stored value changes first, so a later ReadAll agrees with the signal.
        m_groups[group][key] = value;
        QDBusMessage signal =
            QDBusMessage::createSignal(DesktopBus::portalPath, DesktopBus::portalSettings, QStringLiteral("SettingChanged"));
        // Wrapping the value in QDBusVariant sends it as a D-Bus variant that keeps its own type
        // (uint, bool, double or string), which the type cases below rely on.
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_connection.send(signal);
    }

private:
    QDBusConnection m_connection;
    SettingGroups m_groups;
};

// The freedesktop appearance group carries color-scheme, the GNOME group enable-animations, and
// the KDE group AnimationDurationFactor.
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnome = QStringLiteral("org.gnome.desktop.interface");
const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");

class DesktopSettingsTest : public ::testing::Test {
protected:
    // An empty address means the private bus never started, and every wait below would only time
    // out.
    void SetUp() override { ASSERT_FALSE(bus.address().isEmpty()); }

    // The settings as Mivaro reads them once the portal's first answer is in.
    std::unique_ptr<DesktopSettings> settle(const SettingGroups& groups)
    {
        // The portal and Mivaro connect under separate names, so their calls and signals really
        // cross the bus.
        portal = std::make_unique<StandInPortal>(bus.connect(QStringLiteral("portal")), groups);
        auto settings = std::make_unique<DesktopSettings>(bus.connect(QStringLiteral("mivaro")));
        QSignalSpy read(settings.get(), &DesktopSettings::changed);
        // With groups present, the first answer must emit changed within ten seconds; with none,
        // the expectation is that no changed arrives in that time.
        EXPECT_EQ(read.wait(10'000), !groups.isEmpty());
        return settings;
    }

    PrivateBus bus;
    // Kept on the fixture so tests can call set() after settle returns, and reset between cases to
    // free the bus name.
    std::unique_ptr<StandInPortal> portal;
};

TEST_F(DesktopSettingsTest, ReadsTheDesktopsSchemeAndAnimationSwitch)
{
    // Expected readings per case, nullopt meaning unknown: color-scheme 1 reads dark, 2 light, 0
    // unknown; a KDE factor of 0 means animations off, and 0.5 given as text means on; GNOME's key
    // wins over KDE's; values of an unexpected type read as unknown.
    const struct {
        const char* name;
        SettingGroups groups;
        std::optional<bool> dark;
        std::optional<bool> animationsOff;
    } cases[] = {
        {"dark, GNOME animations off",
         {{appearance, {{QStringLiteral("color-scheme"), 1u}}}, {gnome, {{QStringLiteral("enable-animations"), false}}}},
         true, true},
        {"light, GNOME animations on",
         {{appearance, {{QStringLiteral("color-scheme"), 2u}}}, {gnome, {{QStringLiteral("enable-animations"), true}}}},
         false, false},
        {"no preference, KDE factor 0", {{appearance, {{QStringLiteral("color-scheme"), 0u}}}, {kde, {{QStringLiteral("AnimationDurationFactor"), 0.0}}}},
         std::nullopt, true},
        {"KDE factor as text", {{kde, {{QStringLiteral("AnimationDurationFactor"), QStringLiteral("0.5")}}}}, std::nullopt, false},
        {"GNOME's switch before KDE's",
         {{gnome, {{QStringLiteral("enable-animations"), true}}}, {kde, {{QStringLiteral("AnimationDurationFactor"), 0.0}}}},
         std::nullopt, false},
        {"values of another type", {{appearance, {{QStringLiteral("color-scheme"), QStringLiteral("dark")}}}, {gnome, {{QStringLiteral("enable-animations"), 0u}}}},
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = settle(c.groups);
        EXPECT_EQ(settings->prefersDark(), c.dark);
        EXPECT_EQ(settings->animationsOff(), c.animationsOff);
        // Dropping the portal unregisters its name before the next case's settle registers a new
        // one.
        portal.reset();
    }
}

TEST_F(DesktopSettingsTest, WithoutAPortalNothingIsKnownAndNothingChanges)
{
    DesktopSettings settings(bus.connect(QStringLiteral("mivaro")));
    QSignalSpy changes(&settings, &DesktopSettings::changed);
    // With no portal registered, no changed may arrive within 300 ms.
    EXPECT_FALSE(changes.wait(300));
    EXPECT_EQ(settings.prefersDark(), std::nullopt);
    EXPECT_EQ(settings.animationsOff(), std::nullopt);
    // A connection by a name never opened is not connected; the object must still be constructible
    // and report nothing.
    DesktopSettings noBus{QDBusConnection(QStringLiteral("no such connection"))};
    EXPECT_EQ(noBus.prefersDark(), std::nullopt);
}

TEST_F(DesktopSettingsTest, TheAppearanceAndReduceMotionFollowTheDesktopLiveUnderTheUsersOverride)
{
    TestEnvironment environment;
    Defaults& defaults = environment.defaults();
    const QPalette original = QGuiApplication::palette();
    QPalette light = original;
    // A light window with black text, so that when the desktop states no preference the appearance
    // falls back to a light palette; the original palette is restored at the end.
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, Qt::black);
    QGuiApplication::setPalette(light);

    const auto settings = settle({{appearance, {{QStringLiteral("color-scheme"), 2u}}},
                                  {gnome, {{QStringLiteral("enable-animations"), true}}}});
    // SystemAppearance and ReduceMotion are made after this install, and the steps below expect
    // them to follow this settings object.
    const SharedInstance<DesktopSettings>::Scope installed(*settings);
    SystemAppearance systemAppearance(defaults);
    ReduceMotion reduceMotion(&defaults);
    QSignalSpy darkTurns(&systemAppearance, &SystemAppearance::darkChanged);
    QSignalSpy motionTurns(&reduceMotion, &ReduceMotion::changed);
    ASSERT_FALSE(systemAppearance.isDark());
    ASSERT_FALSE(reduceMotion.enabled());

    // The user turns on the dark style and switches animations off; then back.
    const struct {
        const char* name;
        QString group;
        QString key;
        QVariant value;
        bool dark;
        bool reduced;
    } steps[] = {
        {"dark on", appearance, QStringLiteral("color-scheme"), 1u, true, false},
        {"animations off", gnome, QStringLiteral("enable-animations"), false, true, true},
        {"dark off", appearance, QStringLiteral("color-scheme"), 2u, false, true},
        {"animations on", gnome, QStringLiteral("enable-animations"), true, false, false},
        {"no preference: the palette", appearance, QStringLiteral("color-scheme"), 0u, false, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh spy per step, so signals from earlier steps are not counted.
        QSignalSpy heard(settings.get(), &DesktopSettings::changed);
        // The bus may still be settling who sends the portal's signals when the first
        // one goes out: the desktop says it again until it is heard.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!heard.isEmpty())
                    return true;
                // Each repeat sends the same value, so a step heard twice ends in the same state.
                portal->set(step.group, step.key, step.value);
                return false;
            },
            20'000));
        EXPECT_EQ(systemAppearance.isDark(), step.dark);
        EXPECT_EQ(reduceMotion.enabled(), step.reduced);
        // The static read from the stored defaults must agree with the instance.
        EXPECT_EQ(ReduceMotion::isEnabled(defaults), step.reduced);
    }
    // Dark turns on and off once and motion twice, so repeats and the no-preference step may add
    // no further change signals.
    EXPECT_EQ(darkTurns.count(), 2);
    EXPECT_EQ(motionTurns.count(), 2);

    // The stored global values are the user's override, whatever the desktop says.
    // A repeat of the last step may still be on its way, so wait for the values
    // rather than for a count of signals.
    defaults.setValueIn(Defaults::globalDomain, SystemAppearance::interfaceStyleKey, QStringLiteral("Light"));
    // These global values stand as the user's choice: Light and animations on.
    defaults.setValueIn(Defaults::globalDomain, ReduceMotion::key, false);
    portal->set(appearance, QStringLiteral("color-scheme"), 1u);
    portal->set(gnome, QStringLiteral("enable-animations"), false);
    // The settings object itself still follows the desktop to dark and animations off; only then
    // is the override checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return settings->prefersDark() == true && settings->animationsOff() == true; }, 20'000));
    EXPECT_FALSE(systemAppearance.isDark());
    EXPECT_FALSE(reduceMotion.enabled());
    QGuiApplication::setPalette(original);
}

} // namespace desktop_settings_test
