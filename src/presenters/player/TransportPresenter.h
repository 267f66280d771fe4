#pragma once

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Tuner;

// The transport key at the end of the bottom row: one key that switches the radio
// on and off, or with "splitTransport" a pair of play and stop halves in one body.
class TransportPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(bool split READ split NOTIFY changed)
    Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double height READ height CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QColor face READ face NOTIFY changed)
    Q_PROPERTY(QColor edge READ edge NOTIFY changed)
    Q_PROPERTY(QColor playInk READ playInk NOTIFY changed)
    Q_PROPERTY(QColor stopInk READ stopInk NOTIFY changed)
    Q_PROPERTY(double playOpacity READ playOpacity NOTIFY changed)
    Q_PROPERTY(double stopOpacity READ stopOpacity NOTIFY changed)
    Q_PROPERTY(bool pairPressed READ pairPressed WRITE setPairPressed NOTIFY pairPressedChanged)
    Q_PROPERTY(double halfWidth READ halfWidthPoints CONSTANT)
    Q_PROPERTY(double dividerWidth READ dividerWidthPoints CONSTANT)
    Q_PROPERTY(double playSymbolSize READ playSymbolPoints CONSTANT)
    Q_PROPERTY(double stopSymbolSize READ stopSymbolPoints CONSTANT)
    Q_PROPERTY(int litMilliseconds READ litMilliseconds CONSTANT)

public:
    static constexpr double singleWidth = 50;
    static constexpr double splitWidth = 77.5;
    static constexpr double halfWidth = 38;
    static constexpr double dividerWidth = 1.5;
    static constexpr double keyHeight = 28;
    static constexpr double playSymbolSize = 10.5;
    static constexpr double stopSymbolSize = 9;
    static constexpr double litSeconds = 0.25;

    explicit TransportPresenter(Tuner& tuner, Appearance& look = Appearance::shared(),
                                QObject* parent = nullptr);

    bool split() const;
    bool isOn() const;
    double width() const { return split() ? splitWidth : singleWidth; }
    double height() const { return keyHeight; }
    // The single key's help; the halves have none.
    QString help() const;
    // The single key's face, and the play half's.
    QColor face() const;
    QColor edge() const;
    QColor playInk() const;
    QColor stopInk() const;
    // The single key cross-fades its two symbols; the halves always show theirs.
    double playOpacity() const;
    double stopOpacity() const;
    static double halfWidthPoints() { return halfWidth; }
    static double dividerWidthPoints() { return dividerWidth; }
    static double playSymbolPoints() { return playSymbolSize; }
    static double stopSymbolPoints() { return stopSymbolSize; }
    // The face and the symbols change over this long.
    static int litMilliseconds();
    bool pairPressed() const { return m_pairPressed; }
    void setPairPressed(bool pressed);

    Q_INVOKABLE void press();      // the single key
    Q_INVOKABLE void pressPlay();  // the play half: tunes the station under the needle afresh
    Q_INVOKABLE void pressStop();  // the stop half

Q_SIGNALS:
    void changed();
    void pairPressedChanged();

private:
    Tuner& m_tuner;
    Appearance& m_look;
    bool m_pairPressed = false;
};
