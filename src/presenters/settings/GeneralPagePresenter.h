#pragma once

#include "SettingsActions.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Lineup;
class PlayerWindowState;
class PresenceMirror;

// The General page's switches and buttons: the login item, pinning, where
// Mivaro shows, the tips and feedback.
class GeneralPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings scene")
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    // The tray switch shows the presence setting, tray or not; it is
    // greyed (and reads on) while Mivaro is out of the taskbar.
    Q_PROPERTY(bool trayIcon READ trayIcon NOTIFY changed)
    Q_PROPERTY(bool trayIconEnabled READ trayIconEnabled NOTIFY changed)
    Q_PROPERTY(QString trayIconDetail READ trayIconDetail NOTIFY changed)
    // "Show" needs a station besides the "Radio Off" placeholder.
    Q_PROPERTY(bool tipsEnabled READ tipsEnabled NOTIFY changed)

public:
    GeneralPagePresenter(const Lineup& lineup, const PlayerWindowState& playerWindow, PresenceMirror& presence,
                         SettingsActions actions, QObject* parent = nullptr);

    bool pinned() const;
    bool trayIcon() const;
    bool trayIconEnabled() const;
    QString trayIconDetail() const;
    bool tipsEnabled() const;

    Q_INVOKABLE void setOpenAtLogin(bool on);
    Q_INVOKABLE void setPinned(bool on);
    Q_INVOKABLE void setShowInTaskbar(bool on);
    // The switch reads the model again afterwards, whatever came of it.
    Q_INVOKABLE void setTrayIcon(bool on);
    Q_INVOKABLE void replayTips();
    Q_INVOKABLE void giveFeedback();
    Q_INVOKABLE void writeEmail();
    // The page came on screen: the mirrors are read again.
    Q_INVOKABLE void appeared();

    // The feedback form and the feedback mail, opened by the application.
    std::function<void()> openFeedbackForm;
    std::function<void()> writeFeedbackEmail;

Q_SIGNALS:
    void changed();

private:
    const Lineup& m_lineup;
    const PlayerWindowState& m_playerWindow;
    PresenceMirror& m_presence;
    SettingsActions m_actions;
};
