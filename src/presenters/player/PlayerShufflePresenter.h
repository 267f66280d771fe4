#pragma once

#include "look/Appearance.h"

#include <QColor>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PlayerHover;
class Lineup;

// The shuffle key of the title bar, with its dot while shuffle is on.
class PlayerShufflePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QColor colour READ colour NOTIFY changed)
    Q_PROPERTY(bool bold READ on NOTIFY changed)
    Q_PROPERTY(QColor dotColour READ dotColour NOTIFY changed)
    Q_PROPERTY(double dotOpacity READ dotOpacity NOTIFY changed)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double size READ size CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(double dotSize READ dotSizePoints CONSTANT)
    Q_PROPERTY(double dotDrop READ dotDropPoints CONSTANT)
    Q_PROPERTY(QSizeF hitPadding READ hitPadding CONSTANT)

public:
    static constexpr double dotSize = 3;
    static constexpr double dotDrop = 2.5;

    PlayerShufflePresenter(Lineup& lineup, PlayerHover& hover, Appearance& look = Appearance::shared(),
                           QObject* parent = nullptr);

    static QString helpText(bool on);
    static QString accessibleValueText(bool on);

    bool on() const;
    QString symbol() const { return QStringLiteral("shuffle"); }
    QString help() const { return helpText(on()); }
    QColor colour() const;
    QColor dotColour() const;
    double dotOpacity() const { return on() ? 1 : 0; }
    QString accessibleValue() const { return accessibleValueText(on()); }
    // Visible and clickable only while the pointer is over the player.
    bool shown() const;
    // A title-bar symbol key: its side, and its reach beyond its edges (width = h,
    // height = v). The dot hangs this far below the key's bottom edge.
    static double size();
    static double symbolSize();
    static double dotSizePoints() { return dotSize; }
    static double dotDropPoints() { return dotDrop; }
    static QSizeF hitPadding();

    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void changed();

private:
    Lineup& m_lineup;
    PlayerHover& m_hover;
    Appearance& m_look;
};
