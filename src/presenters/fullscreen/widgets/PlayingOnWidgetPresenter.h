#pragma once

#include "music/AirPlayDevice.h"
#include "presenters/player/TitleBarPresenter.h"
#include "platform/time/Scheduler.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FullScreenState;
class Speakers;

// The Playing On corner widget: the speakers Music plays on now. While it shows it
// asks Music every 10 s, whenever the radio's AirPlay state changes, and 1.5 s after
// its menu was opened, so a speaker chosen there shows. When Music does not answer
// it keeps what it shows.
class PlayingOnWidgetPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the corner layer")
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY changed)
    Q_PROPERTY(QString speakerNames READ speakerNames NOTIFY changed)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    static constexpr double pollSeconds = 10;
    static constexpr double afterMenuSeconds = 1.5;

    PlayingOnWidgetPresenter(Speakers& speakers, FullScreenState& state, QObject* parent = nullptr,
                             const QLocale& locale = QLocale());
    ~PlayingOnWidgetPresenter() override;

    bool shown() const { return m_poll != 0; }
    void setShown(bool shown);
    bool live() const { return m_live; }
    void setLive(bool live);

    // "laptopcomputer" when every playing device is this computer (or none is known),
    // else "airplay.audio".
    QString symbolName() const;
    // The names, empty ones left out, joined as the locale joins a list; "This
    // Computer" when none remains.
    QString speakerNames() const;
    QString caption() const { return QStringLiteral("Playing on"); }
    QString help() const { return TitleBarPresenter::airPlayHelp(); }
    const std::optional<QList<AirPlayDevice>>& speakers() const { return m_speakers; }

    // None (Music did not answer) changes nothing; a list keeps its selected devices.
    void applySpeakers(const std::optional<QList<AirPlayDevice>>& devices);
    void refreshSpeakers();
    // The click that opens the speaker menu: shows the controls and looks again
    // 1.5 s later (while still shown).
    void menuOpened();
    Speakers& airPlay() const { return m_airPlay; }

Q_SIGNALS:
    void shownChanged();
    void liveChanged();
    void changed();

private:
    Speakers& m_airPlay;
    FullScreenState& m_state;
    QLocale m_locale;
    bool m_live = false;
    std::optional<QList<AirPlayDevice>> m_speakers;
    TimerId m_poll = 0;
    TimerId m_afterMenu = 0;
};
