#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Defaults;
class LoginItem;

// What the General page shows of where Mivaro appears (in the taskbar, in the
// tray) and whether it opens at login, as the system and the presence settings
// say when last read. The settings model's `presence`. Every read notifies only
// a change. Main thread only.
class PresenceMirror : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings model")
    Q_PROPERTY(bool openAtLogin READ openAtLogin NOTIFY openAtLoginChanged)
    Q_PROPERTY(bool showInTaskbar READ showInTaskbar NOTIFY showInTaskbarChanged)
    Q_PROPERTY(bool trayIcon READ trayIcon NOTIFY trayIconChanged)
    Q_PROPERTY(bool trayRunning READ trayRunning NOTIFY trayRunningChanged)

public:
    using Alert = std::function<void(const QString& message, const QString& reason)>;

    // trayIconShown: whether the presence settings want the tray icon (always
    // while Mivaro is out of the taskbar). trayRunning: whether a tray is there to
    // show it; none given: one is. alert: tells of a login item that could not change.
    PresenceMirror(LoginItem& loginItem, Defaults& defaults, std::function<bool()> trayIconShown,
                   std::function<bool()> trayRunning, Alert alert, QObject* parent = nullptr);

    bool openAtLogin() const { return m_openAtLogin; }
    bool showInTaskbar() const { return m_showInTaskbar; }
    bool trayIcon() const { return m_trayIcon; }
    bool trayRunning() const { return m_trayRunning; }
    // Re-reads the mirrors; returns whether the tray icon is wanted.
    bool refresh();
    // Re-reads what hangs on the tray alone (a tray started or ended).
    void refreshTray();
    // Registers or unregisters the login item, tells of a failure through the
    // alert, then shows the real status.
    Q_INVOKABLE void setOpenAtLogin(bool on);

Q_SIGNALS:
    void openAtLoginChanged();
    void showInTaskbarChanged();
    void trayIconChanged();
    void trayRunningChanged();

private:
    LoginItem& m_loginItem;
    Defaults& m_defaults;
    std::function<bool()> m_trayIconShown;
    std::function<bool()> m_isTrayRunning;
    Alert m_alert;
    bool m_openAtLogin = false;
    bool m_showInTaskbar = false;
    bool m_trayIcon = false;
    bool m_trayRunning = true;
};
