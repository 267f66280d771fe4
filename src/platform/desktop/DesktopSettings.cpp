/*
 * Keeps three tri-state flags (dark style, GNOME and KDE animations off) filled from the settings
 * portal. One ReadAll at construction and the SettingChanged signal afterwards both feed each
 * group, key and value to take. take stores a recognised key and reports that it matched, and a
 * match leads to changed(). The flags are atomics read without locking from any thread, while
 * writes happen where the object lives. animationsOff prefers GNOME's answer and falls back to
 * KDE's.
 */
#include "platform/desktop/DesktopSettings.h"

#include "platform/desktop/DesktopBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");

using SettingGroups = QMap<QString, QVariantMap>;

// Encodes unknown, false and true as -1, 0 and 1, the form read() decodes.
int flag(std::optional<bool> value) { return value ? int(*value) : -1; }

// A portal may hand a value wrapped in one more variant.
QVariant unwrapped(QVariant value)
{
    // Only an actual QDBusVariant is opened, one level per pass. A value that merely converts to
    // one is kept as it is.
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopSettings::DesktopSettings(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    // Without a bus nothing is connected or asked, and every flag stays -1.
    if (!m_connection.isConnected())
        return;
    // Lets the reply's a{sa{sv}} be turned into SettingGroups below.
    qDBusRegisterMetaType<SettingGroups>();
    // The slot's argument types must be known before the bus can match the signal to it.
    qRegisterMetaType<QDBusVariant>();
    m_connection.connect(DesktopBus::portalService, DesktopBus::portalPath, DesktopBus::portalSettings,
                         QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Asked once, without waiting: the answer comes back to the event loop.
    QDBusMessage readAll = QDBusMessage::createMethodCall(DesktopBus::portalService, DesktopBus::portalPath,
                                                          DesktopBus::portalSettings, QStringLiteral("ReadAll"));
    // ReadAll returns only these namespaces.
    readAll << QStringList{appearanceGroup, gnomeInterfaceGroup, kdeGroup};
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(readAll), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<SettingGroups> reply = *call;
        // No portal, or one without settings: everything stays unknown.
        if (reply.isError())
            return;
        bool any = false;
        const SettingGroups groups = reply.value();
        for (auto group = groups.cbegin(); group != groups.cend(); ++group)
            for (auto setting = group->cbegin(); setting != group->cend(); ++setting)
                any = take(group.key(), setting.key(), setting.value()) || any;
        // A single signal covers every recognised setting in the answer.
        if (any)
            Q_EMIT changed();
    });
}

// Relaxed ordering is enough: each flag stands alone and guards no other data.
std::optional<bool> DesktopSettings::read(const std::atomic<int>& value)
{
    const int now = value.load(std::memory_order_relaxed);
    return now < 0 ? std::nullopt : std::optional<bool>(now == 1);
}

std::optional<bool> DesktopSettings::animationsOff() const
{
    // A known GNOME value wins even when it is false. KDE's value only counts while GNOME's is
    // unknown.
    if (const std::optional<bool> gnome = read(m_gnomeAnimationsOff))
        return gnome;
    return read(m_kdeAnimationsOff);
}

void DesktopSettings::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (take(group, key, value.variant()))
        Q_EMIT changed();
}

bool DesktopSettings::take(const QString& group, const QString& key, const QVariant& wrapped)
{
    const QVariant value = unwrapped(wrapped);
    // A matched key counts as a change even when its stored value is unchanged or became unknown.
    auto store = [](std::atomic<int>& slot, std::optional<bool> now) {
        slot.store(flag(now), std::memory_order_relaxed);
        return true;
    };
    if (group == appearanceGroup && key == QLatin1String("color-scheme")) {
        // 1 prefers dark, 2 prefers light, 0 (or anything else) no preference.
        bool read = false;
        const uint scheme = value.toUInt(&read);
        // Scheme 1 stores 1 (dark), 2 stores 0 (light), and 0 or an unreadable value stores -1.
        return store(m_dark, read && (scheme == 1 || scheme == 2) ? std::optional<bool>(scheme == 1) : std::nullopt);
    }
    if (group == gnomeInterfaceGroup && key == QLatin1String("enable-animations"))
        return store(m_gnomeAnimationsOff,
                     value.metaType() == QMetaType::fromType<bool>() ? std::optional<bool>(!value.toBool()) : std::nullopt);
    if (group == kdeGroup && key == QLatin1String("AnimationDurationFactor")) {
        // A number, or its text as KDE's settings file holds it; 0 switches animations off.
        bool read = false;
        // toString covers both a number and its text: "0" gives off, "0.5" gives on, and text that
        // is not a number gives unknown.
        const double factor = value.toString().toDouble(&read);
        return store(m_kdeAnimationsOff, read ? std::optional<bool>(factor == 0) : std::nullopt);
    }
    return false;
}

template <>
DesktopSettings& SharedInstance<DesktopSettings>::fallback()
{
    // Its answers and signals belong on the main thread, whoever asked first.
    static DesktopSettings* const builtIn = [] {
        auto* settings = new DesktopSettings();
        // Moved so its slot and changed() run on the application's thread when first asked
        // elsewhere. Made before any application exists, it stays on the creating thread.
        if (QCoreApplication* app = QCoreApplication::instance(); app && settings->thread() != app->thread())
            settings->moveToThread(app->thread());
        return settings;
    }();
    return *builtIn;
}
