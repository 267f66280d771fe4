/*
 * Turns the picker model's hue, saturation, brightness, stop and noise into what the view draws
 * and where it goes, and turns the view's drags and typed channels back into model writes.
 * Pictures are rendered on demand at the style's picture scale, and the square is cached for the
 * hue it was drawn for. Every model change the computed properties read is forwarded as one
 * `changed`; only a hue change also announces a new square. Both confirming and cancelling end
 * through the onDone callback, and cancel restores the model first.
 */
#include "ColorPickerPresenter.h"

#include "look/ImageEffects.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Clamps a fraction to 0...1 and sends NaN and infinities to 0, so a division by a zero field
// writes 0 into the model instead of a non-finite value.
double unit(double x)
{
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
}

// The current locale with group separators left out when writing and refused when reading, so
// "1,000" fails to parse instead of being read as a thousand.
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

ColorPickerPresenter::ColorPickerPresenter(PickerModel& model, std::function<void()> onDone, Appearance& look,
                                           bool hasLiquidGlass, double field, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_onDone(std::move(onDone))
    , m_field(field)
    , m_style(new ColorPickerStyle(hasLiquidGlass, field, this))
    , m_ramp(new ColorPickerRamp(model, look, m_style->rampWidth(), this))
    , m_surface(new BackdropPresenter(m_style->surface().backdrop, this))
{
    for (auto signal : {&PickerModel::hChanged, &PickerModel::sChanged, &PickerModel::vChanged,
                        &PickerModel::stopChanged, &PickerModel::noiseChanged})
        connect(&m_model, signal, this, &ColorPickerPresenter::changed);
    // Only the hue changes the square's pixels; saturation and brightness move just the ring over
    // it.
    connect(&m_model, &PickerModel::hChanged, this, &ColorPickerPresenter::squareImageChanged);
}

QString ColorPickerPresenter::title() const
{
    return custom() ? QStringLiteral("Custom Theme") : QStringLiteral("Glass Accent");
}

QImage ColorPickerPresenter::squareImage() const
{
    // m_squareHue starts at -1, outside the hue range, so the first call always draws.
    if (m_squareHue == m_model.h() && !m_square.isNull())
        return m_square;
    const QSize points(int(std::ceil(m_field)), int(std::ceil(m_field)));
    QImage canvas = ImageEffects::newCanvas(points, ColorPickerStyle::pictureScale);
    if (canvas.isNull())
        return canvas;
    QPainter p(&canvas);
    const QRectF all(QPointF(0, 0), QSizeF(points));
    // Three layers: the pure hue, then white fading out from left to right (saturation 0 at the
    // left), then black growing toward the bottom (brightness 0 at the bottom), which matches
    // ringOffset's placement.
    p.fillRect(all, RGB::fromHSV(m_model.h(), 1, 1).color());
    QLinearGradient towardHue(all.topLeft(), all.topRight());
    towardHue.setColorAt(0, Qt::white);
    towardHue.setColorAt(1, PickerControls::white(0));
    p.fillRect(all, towardHue);
    QLinearGradient towardBlack(all.topLeft(), all.bottomLeft());
    towardBlack.setColorAt(0, QColor(0, 0, 0, 0));
    towardBlack.setColorAt(1, Qt::black);
    p.fillRect(all, towardBlack);
    p.end();
    // A null canvas returns early, so a failed draw is not cached and the next call tries again.
    m_squareHue = m_model.h();
    m_square = canvas;
    return canvas;
}

QImage ColorPickerPresenter::hueBarImage() const
{
    const QSize points(14, int(std::ceil(m_field)));
    QImage canvas = ImageEffects::newCanvas(points, ColorPickerStyle::pictureScale);
    if (canvas.isNull())
        return canvas;
    QPainter p(&canvas);
    const QRectF all(QPointF(0, 0), QSizeF(points));
    QLinearGradient hues(all.topLeft(), all.bottomLeft());
    // Thirteen stops at twelfths of the bar, hue falling from 1 at the top to 0 at the bottom, the
    // same inversion dragHue uses.
    for (int i = 0; i <= 12; ++i)
        hues.setColorAt(i / 12.0, RGB::fromHSV(1 - i / 12.0, 1, 1).color());
    p.fillRect(all, hues);
    return canvas;
}

QColor ColorPickerPresenter::ringColor() const
{
    return m_model.v() > 0.55 && m_model.s() < 0.45 ? QColor(Qt::black) : QColor(Qt::white);
}

QPointF ColorPickerPresenter::ringOffset() const
{
    // The ring's centre is at (s·field, (1−v)·field), less half the diameter for its corner; s 0.5
    // and v 1 at field 168 give (78.5, −5.5).
    return {m_model.s() * m_field - ringDiameter / 2, (1 - m_model.v()) * m_field - ringDiameter / 2};
}

double ColorPickerPresenter::hueMarkerOffset() const
{
    // Hue 0.25 at field 168 gives 168·0.75 − 4 = 122.
    return m_field * (1 - m_model.h()) - 4;
}

RGB ColorPickerPresenter::currentRGB() const
{
    if (!custom())
        return m_model.originalAccent();
    // In Custom the swatch depends on the selected stop: the start stop's original colour, else
    // the original ramp's colour.
    return m_model.stop() == PickerModel::Stop::Start ? m_model.original() : m_model.originalRamp().colour;
}

QString ColorPickerPresenter::channelText(int channel) const
{
    const std::array<int, 3> bytes = m_model.color().bytes();
    // An out-of-range channel index is clamped to 0 or 2 rather than refused.
    return numberLocale().toString(bytes[std::clamp(channel, 0, 2)]);
}

void ColorPickerPresenter::dragSquare(double x, double y)
{
    m_model.setS(unit(x / m_field));
    // y grows downward, so brightness is inverted: the top row is full brightness.
    m_model.setV(1 - unit(y / m_field));
}

void ColorPickerPresenter::dragHue(double y)
{
    m_model.setH(1 - unit(y / m_field));
}

void ColorPickerPresenter::commitChannel(int channel, const QString& text)
{
    bool ok = false;
    // Surrounding spaces are dropped first; text that is not a whole number leaves ok false and
    // the colour untouched.
    const qlonglong number = numberLocale().toLongLong(text.trimmed(), &ok);
    if (ok && channel >= 0 && channel <= 2) {
        RGB colour = m_model.color();
        // The number is clamped before scaling, so "300" becomes 1.0 and "-5" becomes 0.
        const double value = double(std::clamp<qlonglong>(number, 0, 255)) / 255;
        (channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b) = value;
        m_model.setFromRGB(colour);
    }
    // The fields show the colour again, also when the text was refused.
    Q_EMIT changed();
}

void ColorPickerPresenter::dragNoise(double x)
{
    // The inverse of noiseKnobX: the knob centre travels from half a knob to the width less half a
    // knob, so x 29 gives (29 − 5) / 48 = 0.5.
    m_model.setNoise(unit((x - noiseKnobSize / 2) / (noiseWidth - noiseKnobSize)));
}

void ColorPickerPresenter::cancel()
{
    // The model is restored before onDone runs, so whoever closes the picker sees the original
    // colours.
    m_model.cancel();
    ok();
}

void ColorPickerPresenter::ok()
{
    if (m_onDone)
        m_onDone();
}
