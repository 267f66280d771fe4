#pragma once

#include "look/Appearance.h"
#include "platform/SystemVersion.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class Radio;

// The printed key shared by the transport and other player keys: a face with an ink
// outline resting on a hard base 2 pt to the lower right. Classic and Custom keys
// drop onto the base when pressed; Glass keys shrink instead; under the system's
// glass the key is a clear glass capsule with neither outline nor base.
namespace KeyStyle {

inline constexpr double cornerRadius = 6;
inline constexpr double outlineWidth = 1.5;
inline constexpr double baseOffset = 2;
inline constexpr double pressedScale = 0.94;
inline constexpr double pressDownSeconds = 0.04;
inline constexpr double pressUpSeconds = 0.14;
// The darkening of the held half of the split key, in ink.
inline constexpr double halfKeyPressedOverlay = 0.14;

// The colour of a symbol on a lit key.
QColor litKeyInk(const Appearance& look = Appearance::shared());

struct Colours {
    QColor face;      // unlit key
    QColor lit;       // lit key
    QColor edge;      // outline
    QColor base;      // the base under the face
    QColor ink;       // symbol on an unlit key
    QColor litInk;    // symbol on a lit key
    bool drawsOutline = true;
    bool drawsBase = true;
};
Colours colours(const Appearance& look = Appearance::shared(),
                bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass());

// How one key body is drawn for its pressed state.
struct Body {
    bool glassCapsule = false;  // the system's glass capsule in place of shape, outline and base
    double faceOffset = 0;      // the face and outline move right and down by this
    double baseOffset = KeyStyle::baseOffset;
    double scale = 1;           // about the centre
    bool operator==(const Body&) const = default;
};
Body body(bool pressed, ThemeStyle theme, bool usesLiquidGlass);

// The duration of the animation toward a new pressed state.
double pressSeconds(bool pressed);
// The white tint's opacity on the glass capsule.
double glassTintOpacity(double systemGlassTint);
double halfKeyOverlayOpacity(bool pressed);


} // namespace KeyStyle

// The printed key body as the views draw it, for the current look: its colours and
// how a pressed key moves.
class KeyLook : public QObject {
    Q_OBJECT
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
    explicit KeyLook(Appearance& look = Appearance::shared(),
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

// The transport key at the end of the bottom row: one key that switches the radio
// on and off, or with "splitTransport" a pair of play and stop halves in one body.
class TransportPresenter : public QObject {
    Q_OBJECT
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

public:
    static constexpr double singleWidth = 50;
    static constexpr double splitWidth = 77.5;
    static constexpr double halfWidth = 38;
    static constexpr double dividerWidth = 1.5;
    static constexpr double keyHeight = 28;
    static constexpr double playSymbolSize = 10.5;
    static constexpr double stopSymbolSize = 9;
    static constexpr double litSeconds = 0.25;

    explicit TransportPresenter(Radio& radio, Appearance& look = Appearance::shared(),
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
    bool pairPressed() const { return m_pairPressed; }
    void setPairPressed(bool pressed);

    Q_INVOKABLE void press();      // the single key
    Q_INVOKABLE void pressPlay();  // the play half: tunes the station under the needle afresh
    Q_INVOKABLE void pressStop();  // the stop half

Q_SIGNALS:
    void changed();
    void pairPressedChanged();

private:
    Radio& m_radio;
    Appearance& m_look;
    bool m_pairPressed = false;
};

// The shuffle key of the title bar, with its dot while shuffle is on.
class ShufflePresenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    Q_PROPERTY(QColor colour READ colour NOTIFY changed)
    Q_PROPERTY(bool bold READ on NOTIFY changed)
    Q_PROPERTY(QColor dotColour READ dotColour NOTIFY changed)
    Q_PROPERTY(double dotOpacity READ dotOpacity NOTIFY changed)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    static constexpr double dotSize = 3;
    static constexpr double dotDrop = 2.5;

    explicit ShufflePresenter(Radio& radio, Appearance& look = Appearance::shared(),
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

    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void changed();

private:
    Radio& m_radio;
    Appearance& m_look;
};
