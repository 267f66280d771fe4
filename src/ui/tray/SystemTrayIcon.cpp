/*
 * Wraps a QSystemTrayIcon behind the TrayIcon interface, passing each setter and query straight
 * through to it. The constructor routes both sources of tray changes, the xcb signal and the
 * session bus watcher, into one single-shot timer whose timeout calls onAvailabilityChanged.
 * Activations of the icon become Click values, each carrying the modifiers read at that moment,
 * and are ignored while onClick is unset.
 */
#include "SystemTrayIcon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QSystemTrayIcon>
#include <QTimer>

SystemTrayIcon::SystemTrayIcon()
    : m_icon(std::make_unique<QSystemTrayIcon>())
    , m_availabilityChanged(std::make_unique<QTimer>())
{
    // With a zero interval the timer fires on the next event-loop turn, and a start before then
    // only restarts it, so a burst of changes gives a single call.
    m_availabilityChanged->setSingleShot(true);
    m_availabilityChanged->setInterval(0);
    QObject::connect(m_availabilityChanged.get(), &QTimer::timeout, m_availabilityChanged.get(), [this] {
        // The callback is looked up when the timer fires, so it may be assigned after
        // construction.
        if (onAvailabilityChanged)
            onAvailabilityChanged();
    });
    // Qt's xcb platform tells when the X11 tray's manager window comes or goes (a
    // signal of its own, by name: other platforms have none). Its native interface
    // is a QObject by single inheritance, at the same address; its header is private.
    auto* native = static_cast<QObject*>(static_cast<void*>(QGuiApplication::platformNativeInterface()));
    // Without a native interface, or without the signal (any platform but xcb), the index stays -1
    // and nothing is connected.
    const QMetaObject* meta = native ? native->metaObject() : nullptr;
    // The signal is known only by name, so it is connected through QMetaMethod; its QScreen*
    // argument is dropped, as start() takes none.
    if (const int index = meta ? meta->indexOfSignal("systemTrayWindowChanged(QScreen*)") : -1; index >= 0)
        QObject::connect(native, meta->method(index), m_availabilityChanged.get(),
                         m_availabilityChanged->metaObject()->method(
                             m_availabilityChanged->metaObject()->indexOfSlot("start()")));
    // Without a session bus, StatusNotifier hosts are not watched and m_statusNotifierHost stays
    // null.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_statusNotifierHost = std::make_unique<QDBusServiceWatcher>(
            QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
        // Any change of owner restarts the timer, whether the name appears or vanishes.
        QObject::connect(m_statusNotifierHost.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                         m_availabilityChanged.get(), [this] { m_availabilityChanged->start(); });
    }
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!onClick)
                             return;
                         // Reads the keyboard's current state rather than the state from the last
                         // input event.
                         const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             onClick(Click::Primary, modifiers);
                             break;
                         case QSystemTrayIcon::Context:
                             onClick(Click::Context, modifiers);
                             break;
                         case QSystemTrayIcon::MiddleClick:
                             onClick(Click::Middle, modifiers);
                             break;
                         // Double clicks and unknown reasons are ignored.
                         default:
                             break;
                         }
                     });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::available() const
{
    // Asks whether any tray is present; the answer does not depend on this icon.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::setIcon(const QIcon& icon)
{
    m_icon->setIcon(icon);
}

void SystemTrayIcon::setToolTip(const QString& markup)
{
    m_icon->setToolTip(markup);
}

void SystemTrayIcon::setVisible(bool visible)
{
    m_icon->setVisible(visible);
}

bool SystemTrayIcon::isVisible() const
{
    return m_icon->isVisible();
}

QRect SystemTrayIcon::geometry() const
{
    return m_icon->geometry();
}

void SystemTrayIcon::setMenu(QMenu* menu)
{
    m_icon->setContextMenu(menu);
}

void SystemTrayIcon::popUpMenu()
{
    // Does nothing when no menu has been set.
    if (QMenu* menu = m_icon->contextMenu())
        menu->popup(QCursor::pos());
}
