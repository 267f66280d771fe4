#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Appearance;

// The player card's own look: its corners, border and ink, from the theme and
// whether the system draws glass. The player scene's `card`.
class PlayerCardLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)

public:
    PlayerCardLook(const Appearance& look, bool systemHasLiquidGlass, QObject* parent = nullptr);

    bool liquidGlass() const;
    double cornerRadius() const;
    QColor border() const;
    double borderWidth() const;
    QColor ink() const;

Q_SIGNALS:
    // The look changed: any of the above may have.
    void changed();

private:
    const Appearance& m_look;
    bool m_systemHasLiquidGlass;
};
