/*
 * Caches the login item status, the showInDock default and the two tray callbacks' answers as four
 * flags, which refresh or refreshTray read again. The store helper emits a flag's signal only when
 * its value differs, so repeated refreshes stay quiet.
 */
#include "PresenceMirror.h"

#include "platform/desktop/LoginItem.h"
#include "platform/files/Defaults.h"

namespace {

void store(PresenceMirror* mirror, bool& field, bool value, void (PresenceMirror::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(mirror->*changed)();
}

} // namespace

PresenceMirror::PresenceMirror(LoginItem& loginItem, Defaults& defaults, std::function<bool()> trayIconShown,
                               std::function<bool()> trayRunning, Alert alert, QObject* parent)
    : QObject(parent)
    , m_loginItem(loginItem)
    , m_defaults(defaults)
    , m_trayIconShown(std::move(trayIconShown))
    , m_isTrayRunning(std::move(trayRunning))
    , m_alert(std::move(alert))
{
    refresh();
}

bool PresenceMirror::refresh()
{
    store(this, m_openAtLogin, m_loginItem.status() == LoginItem::Status::Enabled,
          &PresenceMirror::openAtLoginChanged);
    store(this, m_showInTaskbar, m_defaults.boolValue(QStringLiteral("showInDock")).value_or(false),
          &PresenceMirror::showInTaskbarChanged);
    refreshTray();
    return m_trayIcon;
}

void PresenceMirror::refreshTray()
{
    store(this, m_trayIcon, m_trayIconShown ? m_trayIconShown() : false, &PresenceMirror::trayIconChanged);
    // Without a trayRunning callback a tray is taken to be present, matching the field's initial
    // true.
    store(this, m_trayRunning, m_isTrayRunning ? m_isTrayRunning() : true, &PresenceMirror::trayRunningChanged);
}

void PresenceMirror::setOpenAtLogin(bool on)
{
    if (const std::optional<QString> failure = m_loginItem.setRegistered(on); failure && m_alert)
        m_alert(QStringLiteral("Couldn't change Open at Login"), *failure);
    // The switch shows what the system reports, whatever was asked.
    const bool before = m_openAtLogin;
    refresh();
    // When refresh changed nothing yet the system disagrees with the request, for example asked on
    // but still off, the signal is forced so the switch flips back.
    if (m_openAtLogin == before && m_openAtLogin != on)
        Q_EMIT openAtLoginChanged();  // a switch the user flipped springs back
}
