#pragma once

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FullScreenState;
class MusicVolume;
class DialMotion;
class Lineup;
class StationList;
class Tuner;

// Full screen's controls layer: the exit dot and the bottom bar (the dial switcher
// and its list, the widgets button, the transport keys, Music's volume, shuffle and
// the logo). The layer shows and takes clicks only while the controls are shown and
// no widget is being edited; when the controls come back Music's volume is read
// anew. Lengths are design numbers; the view multiplies them by k. Main thread only.
class FullScreenBarPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by full screen's scene")
    Q_PROPERTY(double k READ k WRITE setK NOTIFY kChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds NOTIFY activeChanged)
    Q_PROPERTY(bool showsSwitcher READ showsSwitcher NOTIFY dialsChanged)
    Q_PROPERTY(QString dialName READ dialName NOTIFY dialsChanged)
    Q_PROPERTY(bool dialNameClipped READ dialNameClipped NOTIFY dialsChanged)
    Q_PROPERTY(bool compactWidgets READ compactWidgets NOTIFY dialsChanged)
    Q_PROPERTY(QVariantList dials READ dials NOTIFY dialsChanged)
    Q_PROPERTY(bool dialsOpen READ dialsOpen NOTIFY dialsOpenChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY radioChanged)
    Q_PROPERTY(QString playHelp READ playHelp NOTIFY radioChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY radioChanged)
    Q_PROPERTY(QString shuffleHelp READ shuffleHelp NOTIFY radioChanged)
    Q_PROPERTY(QString speakerSymbol READ speakerSymbol NOTIFY volumeChanged)
    Q_PROPERTY(QString muteHelp READ muteHelp NOTIFY volumeChanged)
    Q_PROPERTY(double level READ level NOTIFY volumeChanged)
    Q_PROPERTY(double volumeOpacity READ volumeOpacity NOTIFY volumeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY lookChanged)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor glassMaterial READ glassMaterial CONSTANT)
    Q_PROPERTY(QColor exitGreen READ exitGreen CONSTANT)
    Q_PROPERTY(QString exitHelp READ exitHelp CONSTANT)
    Q_PROPERTY(QString exitLabel READ exitLabel CONSTANT)
    Q_PROPERTY(QString switcherHelp READ switcherHelp CONSTANT)
    Q_PROPERTY(QString widgetsText READ widgetsText CONSTANT)
    Q_PROPERTY(QString widgetsHelp READ widgetsHelp CONSTANT)
    Q_PROPERTY(QString previousHelp READ previousHelp CONSTANT)
    Q_PROPERTY(QString nextHelp READ nextHelp CONSTANT)
    Q_PROPERTY(QString volumeHelp READ volumeHelp CONSTANT)
    Q_PROPERTY(double dialListWidth MEMBER dialListWidth CONSTANT)

public:
    static constexpr double dialNameLimit = 340;      // points at 21 pt semibold, unscaled
    static constexpr double compactNameLimit = 240;   // with two dials: the widgets button shrinks
    static constexpr double dialNameSize = 21;
    static constexpr double sliderWidth = 150;
    // The dial list is never wider than a corner's box, so the song block, which keeps
    // clear of the boxes, keeps clear of the open list too: longer names are cut.
    static constexpr double dialListWidth = 400;
    static constexpr double shownSeconds = 0.6;
    static constexpr double editingSeconds = 0.2;

    FullScreenBarPresenter(Lineup& lineup, Tuner& tuner, DialMotion& dial, StationList& stationList,
                           FullScreenState& state, MusicVolume& volume, Appearance& look = Appearance::shared(),
                           QObject* parent = nullptr);

    double k() const { return m_k; }
    void setK(double k);
    bool active() const;
    int fadeMilliseconds() const;

    bool showsSwitcher() const;
    // The current dial's name, or "Dial" when dialID names none.
    QString dialName() const;
    // The name's width in the system font at 21 pt semibold, unscaled.
    static double dialNameWidth(const QString& name);
    bool dialNameClipped() const;
    bool compactWidgets() const;
    // One map per dial: id, name, current.
    QVariantList dials() const;
    bool dialsOpen() const;

    QString playSymbol() const;
    QString playHelp() const;
    bool shuffle() const;
    QString shuffleHelp() const;

    QString speakerSymbol() const;
    QString muteHelp() const;
    double level() const;
    double volumeOpacity() const;
    QColor accent() const;
    static QColor ink();
    // The thin dark material behind the pills and the list, one translucent fill: the
    // window cannot see what lies behind it.
    static QColor glassMaterial();
    // The green of every window dot that leaves or enters full screen.
    static QColor exitGreen();
    static QString exitHelp() { return QStringLiteral("Leave full screen (Esc)"); }
    static QString exitLabel() { return QStringLiteral("Leave full screen"); }
    static QString switcherHelp() { return QStringLiteral("Switch dials"); }
    static QString widgetsText() { return QStringLiteral("Widgets"); }
    static QString widgetsHelp() { return QStringLiteral("Widgets: add, move or remove them"); }
    static QString previousHelp() { return QStringLiteral("Previous station (←)"); }
    static QString nextHelp() { return QStringLiteral("Next station (→)"); }
    static QString volumeHelp() { return QStringLiteral("Volume (↑ ↓)"); }
    // Whether a point of a square of this side lies in its inscribed circle: the
    // round keys' click shape.
    Q_INVOKABLE static bool inCircle(double x, double y, double side);

    // The switcher: opens or closes the list (opening keeps the controls up longer).
    Q_INVOKABLE void toggleDials();
    Q_INVOKABLE void chooseDial(const QString& id);
    Q_INVOKABLE void editWidgets();
    Q_INVOKABLE void previousStation();
    Q_INVOKABLE void playStop();
    Q_INVOKABLE void nextStation();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void toggleMute();
    // The pointer at x in the slider's own frame (150k wide): the level there, kept
    // within 0...1, and the controls stay up. Nothing at k = 0 or for a non-number.
    Q_INVOKABLE void dragVolume(double x);

Q_SIGNALS:
    void kChanged();
    void activeChanged();
    void dialsChanged();
    void dialsOpenChanged();
    void radioChanged();
    void volumeChanged();
    void lookChanged();

private:
    Lineup& m_lineup;
    Tuner& m_tuner;
    DialMotion& m_dial;
    StationList& m_stationList;
    FullScreenState& m_state;
    MusicVolume& m_volume;
    Appearance& m_look;
    double m_k = 0;
};
