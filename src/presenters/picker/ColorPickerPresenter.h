#pragma once

#include "PickerControls.h"
#include "PickerModel.h"
#include "presenters/player/BackdropPresenter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Every decision of the colour picker's view: its sizes (after the system's
// Liquid Glass answer), texts and colours, the saturation and brightness square,
// the hue bar, the swatches, the R, G, B fields and the gradient ramp with its
// stops and their drag. The view lays these out; the model writes the colours.
class ColorPickerPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the colour picker's opener")
    Q_PROPERTY(PickerModel* model READ model CONSTANT)
    Q_PROPERTY(BackdropPresenter* surface READ surface CONSTANT)
    Q_PROPERTY(bool custom READ custom CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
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
    Q_PROPERTY(QImage hueBarImage READ hueBarImage CONSTANT)
    Q_PROPERTY(QFont fieldFont READ fieldFont CONSTANT)
    // What follows the colour and the look model.
    Q_PROPERTY(QImage squareImage READ squareImage NOTIFY squareImageChanged)
    Q_PROPERTY(QColor ringColor READ ringColor NOTIFY changed)
    Q_PROPERTY(QPointF ringOffset READ ringOffset NOTIFY changed)
    Q_PROPERTY(double hueMarkerOffset READ hueMarkerOffset NOTIFY changed)
    Q_PROPERTY(QColor newColor READ newColor NOTIFY changed)
    Q_PROPERTY(QColor currentColor READ currentColor NOTIFY changed)
    Q_PROPERTY(QString redText READ redText NOTIFY changed)
    Q_PROPERTY(QString greenText READ greenText NOTIFY changed)
    Q_PROPERTY(QString blueText READ blueText NOTIFY changed)
    Q_PROPERTY(QImage rampImage READ rampImage NOTIFY rampChanged)
    Q_PROPERTY(bool rampOn READ rampOn NOTIFY rampChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY rampChanged)
    Q_PROPERTY(double startMarkerX READ startMarkerX NOTIFY rampChanged)
    Q_PROPERTY(double endMarkerX READ endMarkerX NOTIFY rampChanged)
    Q_PROPERTY(double selectionLineX READ selectionLineX NOTIFY rampChanged)
    Q_PROPERTY(QColor startChip READ startChip NOTIFY rampChanged)
    Q_PROPERTY(QColor endChip READ endChip NOTIFY rampChanged)
    Q_PROPERTY(bool startSelected READ startSelected NOTIFY rampChanged)
    // The noise knob's centre: its whole travel lies inside the slider's width,
    // so it never covers the label beside it.
    Q_PROPERTY(double noiseKnobX READ noiseKnobX NOTIFY changed)
    Q_PROPERTY(double noiseWidth READ noiseSliderWidth CONSTANT)
    Q_PROPERTY(double noiseKnobSize READ noiseKnobDiameter CONSTANT)

public:
    static constexpr double defaultField = 168;
    // The ramp takes the pointer this far beyond both of its ends.
    static constexpr double rampHitMargin = 6;
    static constexpr double rampExtraWidth = 118;
    static constexpr double markerWidth = 12;
    static constexpr double ringDiameter = 11;
    static constexpr double noiseWidth = 58;
    static constexpr double noiseKnobSize = 10;
    // A stop moves only after the pointer travelled more than this sideways.
    static constexpr double stopMoveThreshold = 1;
    // The pictures are drawn at this many pixels a point.
    static constexpr double pictureScale = 2;

    ColorPickerPresenter(PickerModel& model, std::function<void()> onDone, Appearance& look = Appearance::shared(),
                         bool hasLiquidGlass = SystemVersion::hasLiquidGlass(), double field = defaultField,
                         QObject* parent = nullptr);

    PickerModel* model() const { return &m_model; }
    BackdropPresenter* surface() const { return m_surface; }
    bool custom() const { return m_model.target() == PickerModel::Target::Custom; }
    QString title() const;

    double field() const { return m_field; }
    double rampWidth() const { return m_field + rampExtraWidth; }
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
    static QColor ink();
    static QColor dim();
    static QColor edge();
    static QColor pink();
    double surfaceRadius() const { return m_surfaceLook.cornerRadius; }
    QColor surfaceBorder() const { return m_surfaceLook.border; }
    double wellRadius() const { return m_well.cornerRadius; }
    QColor wellFill() const { return m_well.fill; }
    QColor wellDimFill() const { return m_dimWell.fill; }
    QColor buttonFill() const { return m_button.fill; }
    QColor prominentFill() const { return m_prominent.fill; }
    QColor buttonBorder() const { return m_button.border; }
    double buttonMinimumWidth() const { return m_button.minimumWidth; }
    double buttonRadius() const { return m_button.cornerRadius; }

    // The square of saturation (left to right) and brightness (top to bottom) at the hue.
    QImage squareImage() const;
    // Hue 1 (red) at the top down to hue 0 (red).
    QImage hueBarImage() const;
    // Black on light, weak colours (v above 0.55 and s below 0.45), else white.
    QColor ringColor() const;
    // The ring's top-left corner in the square.
    QPointF ringOffset() const;
    // How far down the hue markers stand, centred on the hue.
    double hueMarkerOffset() const;
    QColor newColor() const { return m_model.color().color(); }
    // What the edited colour was when the picker opened.
    RGB currentRGB() const;
    QColor currentColor() const { return currentRGB().color(); }
    // A channel of the colour as a whole number 0...255 in the locale, without grouping.
    QString channelText(int channel) const;
    QString redText() const { return channelText(0); }
    QString greenText() const { return channelText(1); }
    QString blueText() const { return channelText(2); }

    // The gradient as the player draws it, across the ramp.
    QImage rampImage() const;
    bool rampOn() const { return m_look.customRampOn(); }
    QString positionText() const;
    // The markers' left edges in the stop row, so that each centre stands at its position.
    double startMarkerX() const;
    double endMarkerX() const;
    double selectionLineX() const;
    QColor startChip() const { return stopColor(PickerModel::Stop::Start, m_look).color(); }
    QColor endChip() const { return stopColor(PickerModel::Stop::End, m_look).color(); }
    bool startSelected() const { return m_model.stop() == PickerModel::Stop::Start; }
    double noiseKnobX() const { return noiseKnobSize / 2 + m_model.noise() * (noiseWidth - noiseKnobSize); }
    double noiseSliderWidth() const { return noiseWidth; }
    double noiseKnobDiameter() const { return noiseKnobSize; }

    // A position on the ramp of a point of its hit area (which starts 6 pt before it).
    double rampPosition(double x) const { return (x - rampHitMargin) / rampWidth(); }
    std::optional<PickerModel::Stop> dragging() const { return m_dragging; }

    // The square's drag (also a press): saturation, then brightness, each written through.
    Q_INVOKABLE void dragSquare(double x, double y);
    // The hue column's drag.
    Q_INVOKABLE void dragHue(double y);
    // A change of the ramp's drag, in the hit area's coordinates: the first picks the
    // stop nearer the press; one that travelled more than 1 pt sideways moves it.
    Q_INVOKABLE void dragRamp(double startX, double x);
    Q_INVOKABLE void endRampDrag() { m_dragging.reset(); }
    // A field's committed text: whole numbers are clamped to 0...255; anything
    // else snaps the field back.
    Q_INVOKABLE void commitChannel(int channel, const QString& text);
    // The noise slider at a point of its track.
    Q_INVOKABLE void dragNoise(double x);
    // The lower swatch: back to the colour the picker started from.
    Q_INVOKABLE void backToCurrent() { m_model.setFromRGB(currentRGB()); }
    // "Pink": the default Glass accent.
    Q_INVOKABLE void backToPink() { m_model.setFromRGB(Appearance::defaultGlassAccent()); }
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void ok();

Q_SIGNALS:
    void changed();
    void squareImageChanged();
    void rampChanged();

private:
    PickerModel& m_model;
    std::function<void()> m_onDone;
    Appearance& m_look;
    bool m_liquidGlass;
    double m_field;
    PickerControls::Surface m_surfaceLook;
    PickerControls::Well m_well;
    PickerControls::Well m_dimWell;
    PickerControls::Button m_button;
    PickerControls::Button m_prominent;
    BackdropPresenter* m_surface;
    std::optional<PickerModel::Stop> m_dragging;
    // The square is drawn again only for a new hue.
    mutable double m_squareHue = -1;
    mutable QImage m_square;
};
