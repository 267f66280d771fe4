#pragma once

#include "look/Appearance.h"
#include "platform/process/SystemVersion.h"
#include "presenters/player/KeyStyle.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The printed key body as the views draw it, for the current look: its colours and
// how a pressed key moves.
class InkBoxPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(QColor face READ face NOTIFY changed)
    Q_PROPERTY(QColor edge READ edge NOTIFY changed)
    Q_PROPERTY(QColor base READ base NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(bool drawsOutline READ drawsOutline NOTIFY changed)
    Q_PROPERTY(bool drawsBase READ drawsBase NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(double outlineWidth READ outlineWidth CONSTANT)
    Q_PROPERTY(double baseOffset READ baseOffset CONSTANT)
    Q_PROPERTY(double pressedOffset READ pressedOffset NOTIFY changed)
    Q_PROPERTY(double pressedScale READ pressedScale NOTIFY changed)
    Q_PROPERTY(QColor halfKeyOverlay READ halfKeyOverlay NOTIFY changed)

public:
    explicit InkBoxPresenter(Appearance& look = Appearance::shared(),
                     bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass(), QObject* parent = nullptr);

    QColor face() const { return colours().face; }
    QColor edge() const { return colours().edge; }
    QColor base() const { return colours().base; }
    QColor ink() const { return colours().ink; }
    bool drawsOutline() const { return colours().drawsOutline; }
    bool drawsBase() const { return colours().drawsBase; }
    static double cornerRadius() { return KeyStyle::cornerRadius; }
    static double outlineWidth() { return KeyStyle::outlineWidth; }
    static double baseOffset() { return KeyStyle::baseOffset; }
    // How far a held key's face moves right and down, and how much it shrinks.
    double pressedOffset() const;
    double pressedScale() const;
    // Over the held half of the split key.
    QColor halfKeyOverlay() const;
    // Milliseconds of the animation toward a pressed state.
    Q_INVOKABLE int pressMilliseconds(bool pressed) const;

Q_SIGNALS:
    void changed();

private:
    KeyStyle::Colours colours() const { return KeyStyle::colours(m_look, m_systemHasLiquidGlass); }
    KeyStyle::Body pressedBody() const;

    Appearance& m_look;
    bool m_systemHasLiquidGlass;
};
