/*
 * Gives the colour picker's fixed look as constant QML properties: lengths chosen between two
 * values by the Liquid Glass flag, the ramp width derived from the square's side, whites of set
 * opacities, and fields read from PickerControls descriptions built once in the constructor.
 * Nothing changes after construction, so no property notifies.
 */
#pragma once

#include "PickerControls.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colour picker's fixed look: its sizes (after the system's Liquid Glass
// answer and the square's side), texts' font and the colours of its controls.
class ColorPickerStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the colour picker")
    // Sizes.
    Q_PROPERTY(double field READ field CONSTANT)
    Q_PROPERTY(double rampWidth READ rampWidth CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double squareRadius READ squareRadius CONSTANT)
    Q_PROPERTY(double hueRadius READ hueRadius CONSTANT)
    Q_PROPERTY(double swatchRadius READ swatchRadius CONSTANT)
    Q_PROPERTY(double rampRadius READ rampRadius CONSTANT)
    Q_PROPERTY(double rampButtonWidth READ rampButtonWidth CONSTANT)
    Q_PROPERTY(double samplerPadding READ samplerPadding CONSTANT)
    Q_PROPERTY(double fieldPaddingH READ fieldPaddingH CONSTANT)
    Q_PROPERTY(double fieldPaddingV READ fieldPaddingV CONSTANT)
    // Colours and controls.
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor dim READ dim CONSTANT)
    Q_PROPERTY(QColor edge READ edge CONSTANT)
    Q_PROPERTY(QColor pink READ pink CONSTANT)
    Q_PROPERTY(double surfaceRadius READ surfaceRadius CONSTANT)
    Q_PROPERTY(QColor surfaceBorder READ surfaceBorder CONSTANT)
    Q_PROPERTY(double wellRadius READ wellRadius CONSTANT)
    Q_PROPERTY(QColor wellFill READ wellFill CONSTANT)
    Q_PROPERTY(QColor wellDimFill READ wellDimFill CONSTANT)
    Q_PROPERTY(QColor buttonFill READ buttonFill CONSTANT)
    Q_PROPERTY(QColor prominentFill READ prominentFill CONSTANT)
    Q_PROPERTY(QColor buttonBorder READ buttonBorder CONSTANT)
    Q_PROPERTY(double buttonMinimumWidth READ buttonMinimumWidth CONSTANT)
    Q_PROPERTY(double buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(QFont fieldFont READ fieldFont CONSTANT)

public:
    // Added to the square's side for the ramp's width: the default 168-point square gives a
    // 286-point ramp.
    static constexpr double rampExtraWidth = 118;
    // The pictures are drawn at this many pixels a point.
    static constexpr double pictureScale = 2;

    // `field` is the side of the saturation and brightness square.
    ColorPickerStyle(bool hasLiquidGlass, double field, QObject* parent = nullptr);

    double field() const { return m_field; }
    double rampWidth() const { return m_field + rampExtraWidth; }
    // Each size below is the first value with Liquid Glass and the second without.
    double padding() const { return m_liquidGlass ? 16 : 12; }
    double squareRadius() const { return m_liquidGlass ? 14 : 4; }
    double hueRadius() const { return m_liquidGlass ? 7 : 3; }
    double swatchRadius() const { return m_liquidGlass ? 10 : 4; }
    double rampRadius() const { return m_liquidGlass ? 8 : 3; }
    double rampButtonWidth() const { return m_liquidGlass ? 24 : 20; }
    double samplerPadding() const { return m_liquidGlass ? 9 : 6; }
    double fieldPaddingH() const { return m_liquidGlass ? 9 : 5; }
    double fieldPaddingV() const { return m_liquidGlass ? 3.5 : 2.5; }

    // The value fields' monospaced 11 pt.
    static QFont fieldFont();
    // Whites of falling opacity: ink at 0.92, dim at 0.6 and edge at 0.17; pink is the palette's
    // accent.
    static QColor ink();
    static QColor dim();
    static QColor edge();
    static QColor pink();
    // The panel's surface: its backdrop, corners and border.
    const PickerControls::Surface& surface() const { return m_surface; }
    // With Liquid Glass the surface builder sets only the glass fields, so these two then read the
    // Surface structure's own defaults.
    double surfaceRadius() const { return m_surface.cornerRadius; }
    QColor surfaceBorder() const { return m_surface.border; }
    // The Liquid Glass well is a capsule with an opacity and leaves radius and fill unset; without
    // it the fills are white at 0.1 and, dimmed, 0.04.
    double wellRadius() const { return m_well.cornerRadius; }
    QColor wellFill() const { return m_well.fill; }
    QColor wellDimFill() const { return m_dimWell.fill; }
    // Without Liquid Glass buttonFill is white at 0.12 and prominentFill pink at 0.8; with it the
    // builder sets only a tint, so both fills keep the Button defaults.
    QColor buttonFill() const { return m_button.fill; }
    QColor prominentFill() const { return m_prominent.fill; }
    QColor buttonBorder() const { return m_button.border; }
    // The button builder never sets the minimum width or the radius, so both always come from the
    // Button defaults.
    double buttonMinimumWidth() const { return m_button.minimumWidth; }
    double buttonRadius() const { return m_button.cornerRadius; }

private:
    // Chooses every two-valued size above.
    bool m_liquidGlass;
    double m_field;
    // Its backdrop is what the presenter hands to its BackdropPresenter.
    PickerControls::Surface m_surface;
    PickerControls::Well m_well;
    PickerControls::Well m_dimWell;
    PickerControls::Button m_button;
    PickerControls::Button m_prominent;
};
