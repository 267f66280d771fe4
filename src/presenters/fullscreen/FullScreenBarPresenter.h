#pragma once

#include "FullScreenDialSwitcher.h"
#include "FullScreenVolumeControl.h"

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FullScreenState;
class MusicVolume;
class DialMotion;
class Lineup;
class StationList;
class Tuner;

// Full screen's controls layer: the exit dot and the bottom bar (the dial switcher
// and its list, `switcher`; the widgets button, the transport keys, Music's volume,
// `volume`; shuffle and the logo). The layer shows and takes clicks only while the
// controls are shown and no widget is being edited. Lengths are design numbers; the
// view multiplies them by k. Main thread only.
class FullScreenBarPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(double k READ k WRITE setK NOTIFY kChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds NOTIFY activeChanged)
    Q_PROPERTY(FullScreenDialSwitcher* switcher READ switcher CONSTANT)
    Q_PROPERTY(FullScreenVolumeControl* volume READ volume CONSTANT)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY radioChanged)
    Q_PROPERTY(QString playHelp READ playHelp NOTIFY radioChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY radioChanged)
    Q_PROPERTY(QString shuffleHelp READ shuffleHelp NOTIFY radioChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY lookChanged)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor glassMaterial READ glassMaterial CONSTANT)
    Q_PROPERTY(QColor exitGreen READ exitGreen CONSTANT)
    Q_PROPERTY(QString exitHelp READ exitHelp CONSTANT)
    Q_PROPERTY(QString exitLabel READ exitLabel CONSTANT)
    Q_PROPERTY(QString widgetsText READ widgetsText CONSTANT)
    Q_PROPERTY(QString widgetsHelp READ widgetsHelp CONSTANT)
    Q_PROPERTY(QString previousHelp READ previousHelp CONSTANT)
    Q_PROPERTY(QString nextHelp READ nextHelp CONSTANT)

public:
    static constexpr double shownSeconds = 0.6;
    static constexpr double editingSeconds = 0.2;

    FullScreenBarPresenter(Lineup& lineup, Tuner& tuner, DialMotion& dial, StationList& stationList,
                           FullScreenState& state, MusicVolume& volume, Appearance& look = Appearance::shared(),
                           QObject* parent = nullptr);

    double k() const { return m_k; }
    void setK(double k);
    bool active() const;
    int fadeMilliseconds() const;
    FullScreenDialSwitcher* switcher() const { return m_switcher; }
    FullScreenVolumeControl* volume() const { return m_volumeControl; }

    QString playSymbol() const;
    QString playHelp() const;
    bool shuffle() const;
    QString shuffleHelp() const;

    QColor accent() const;
    static QColor ink();
    // The thin dark material behind the pills and the list, one translucent fill: the
    // window cannot see what lies behind it.
    static QColor glassMaterial();
    // The green of every window dot that leaves or enters full screen.
    static QColor exitGreen();
    static QString exitHelp() { return QStringLiteral("Leave full screen (Esc)"); }
    static QString exitLabel() { return QStringLiteral("Leave full screen"); }
    static QString widgetsText() { return QStringLiteral("Widgets"); }
    static QString widgetsHelp() { return QStringLiteral("Widgets: add, move or remove them"); }
    static QString previousHelp() { return QStringLiteral("Previous station (←)"); }
    static QString nextHelp() { return QStringLiteral("Next station (→)"); }
    // Whether a point of a square of this side lies in its inscribed circle: the
    // round keys' click shape.
    Q_INVOKABLE static bool inCircle(double x, double y, double side);

    Q_INVOKABLE void editWidgets();
    Q_INVOKABLE void previousStation();
    Q_INVOKABLE void playStop();
    Q_INVOKABLE void nextStation();
    Q_INVOKABLE void toggleShuffle();

Q_SIGNALS:
    void kChanged();
    void activeChanged();
    void radioChanged();
    void lookChanged();

private:
    Lineup& m_lineup;
    Tuner& m_tuner;
    DialMotion& m_dial;
    FullScreenState& m_state;
    Appearance& m_look;
    double m_k = 0;
    FullScreenDialSwitcher* m_switcher;
    FullScreenVolumeControl* m_volumeControl;
};
