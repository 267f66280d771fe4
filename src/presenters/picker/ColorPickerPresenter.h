#pragma once

#include "ColorPickerRamp.h"
#include "ColorPickerStyle.h"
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

// Every decision of the colour picker's view: its sizes, texts and colours
// (`style`), the saturation and brightness square, the hue bar, the swatches, the
// R, G, B fields and the gradient ramp with its stops and their drag (`ramp`). The
// view lays these out; the model writes the colours.
class ColorPickerPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the colour picker's opener")
    Q_PROPERTY(PickerModel* model READ model CONSTANT)
    Q_PROPERTY(BackdropPresenter* surface READ surface CONSTANT)
    Q_PROPERTY(bool custom READ custom CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(ColorPickerStyle* style READ style CONSTANT)
    Q_PROPERTY(ColorPickerRamp* ramp READ ramp CONSTANT)
    Q_PROPERTY(QImage hueBarImage READ hueBarImage CONSTANT)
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
    // The noise knob's centre: its whole travel lies inside the slider's width,
    // so it never covers the label beside it.
    Q_PROPERTY(double noiseKnobX READ noiseKnobX NOTIFY changed)
    Q_PROPERTY(double noiseWidth READ noiseSliderWidth CONSTANT)
    Q_PROPERTY(double noiseKnobSize READ noiseKnobDiameter CONSTANT)

public:
    static constexpr double defaultField = 168;
    static constexpr double ringDiameter = 11;
    static constexpr double noiseWidth = 58;
    static constexpr double noiseKnobSize = 10;

    ColorPickerPresenter(PickerModel& model, std::function<void()> onDone, Appearance& look = Appearance::shared(),
                         bool hasLiquidGlass = SystemVersion::hasLiquidGlass(), double field = defaultField,
                         QObject* parent = nullptr);

    PickerModel* model() const { return &m_model; }
    BackdropPresenter* surface() const { return m_surface; }
    bool custom() const { return m_model.target() == PickerModel::Target::Custom; }
    QString title() const;

    ColorPickerStyle* style() const { return m_style; }
    ColorPickerRamp* ramp() const { return m_ramp; }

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

    double noiseKnobX() const { return noiseKnobSize / 2 + m_model.noise() * (noiseWidth - noiseKnobSize); }
    double noiseSliderWidth() const { return noiseWidth; }
    double noiseKnobDiameter() const { return noiseKnobSize; }

    // The square's drag (also a press): saturation, then brightness, each written through.
    Q_INVOKABLE void dragSquare(double x, double y);
    // The hue column's drag.
    Q_INVOKABLE void dragHue(double y);
    // A field's committed text: whole numbers are clamped to 0...255; anything
    // else snaps the field back.
    Q_INVOKABLE void commitChannel(int channel, const QString& text);
    // The noise slider at a point of its track.
    Q_INVOKABLE void dragNoise(double x);
    // The lower swatch: back to the colour the picker started from.
    Q_INVOKABLE void backToCurrent() { m_model.setFromRGB(currentRGB()); }
    // "Pink": the default Glass accent.
    Q_INVOKABLE void backToPink() { m_model.setFromRGB(ThemeColors::defaultGlassAccent()); }
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void ok();

Q_SIGNALS:
    void changed();
    void squareImageChanged();

private:
    PickerModel& m_model;
    std::function<void()> m_onDone;
    double m_field;
    ColorPickerStyle* m_style;
    ColorPickerRamp* m_ramp;
    BackdropPresenter* m_surface;
    // The square is drawn again only for a new hue.
    mutable double m_squareHue = -1;
    mutable QImage m_square;
};
