#include "SystemTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon()
    : m_icon(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (!onClick)
                             return;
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
                         default:
                             break;
                         }
                     });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::available() const
{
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
    if (QMenu* menu = m_icon->contextMenu())
        menu->popup(QCursor::pos());
}
