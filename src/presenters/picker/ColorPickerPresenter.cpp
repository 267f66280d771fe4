#include "ColorPickerPresenter.h"

#include "look/ImageEffects.h"
#include "look/SystemFont.h"
#include "look/ThemePalette.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor white(double alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(float(alpha));
    return c;
}

double unit(double x)
{
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
}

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
    , m_look(look)
    , m_liquidGlass(hasLiquidGlass)
    , m_field(field)
    , m_surfaceLook(PickerControls::surface(hasLiquidGlass))
    , m_well(PickerControls::well(edge(), false, hasLiquidGlass))
    , m_dimWell(PickerControls::well(edge(), true, hasLiquidGlass))
    , m_button(PickerControls::button(false, hasLiquidGlass))
    , m_prominent(PickerControls::button(true, hasLiquidGlass))
    , m_surface(new BackdropPresenter(m_surfaceLook.backdrop, this))
{
    for (auto signal : {&PickerModel::hChanged, &PickerModel::sChanged, &PickerModel::vChanged,
                        &PickerModel::stopChanged, &PickerModel::noiseChanged})
        connect(&m_model, signal, this, &ColorPickerPresenter::changed);
    connect(&m_model, &PickerModel::hChanged, this, &ColorPickerPresenter::squareImageChanged);
    connect(&m_model, &PickerModel::stopChanged, this, &ColorPickerPresenter::rampChanged);
    connect(&m_look, &Appearance::changed, this, &ColorPickerPresenter::rampChanged);
}

QString ColorPickerPresenter::title() const
{
    return custom() ? QStringLiteral("Custom Theme") : QStringLiteral("Glass Accent");
}

QFont ColorPickerPresenter::fieldFont()
{
    QFont font = SystemFont::font(11);
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setStyleHint(QFont::Monospace);
    return font;
}

QColor ColorPickerPresenter::ink()
{
    return white(0.92);
}

QColor ColorPickerPresenter::dim()
{
    return white(0.6);
}

QColor ColorPickerPresenter::edge()
{
    return white(0.17);
}

QColor ColorPickerPresenter::pink()
{
    return Palette::accentPink().color();
}

QImage ColorPickerPresenter::squareImage() const
{
    if (m_squareHue == m_model.h() && !m_square.isNull())
        return m_square;
    const QSize points(int(std::ceil(m_field)), int(std::ceil(m_field)));
    QImage canvas = ImageEffects::newCanvas(points, pictureScale);
    if (canvas.isNull())
        return canvas;
    QPainter p(&canvas);
    const QRectF all(QPointF(0, 0), QSizeF(points));
    p.fillRect(all, RGB::fromHSV(m_model.h(), 1, 1).color());
    QLinearGradient towardHue(all.topLeft(), all.topRight());
    towardHue.setColorAt(0, Qt::white);
    towardHue.setColorAt(1, white(0));
    p.fillRect(all, towardHue);
    QLinearGradient towardBlack(all.topLeft(), all.bottomLeft());
    towardBlack.setColorAt(0, QColor(0, 0, 0, 0));
    towardBlack.setColorAt(1, Qt::black);
    p.fillRect(all, towardBlack);
    p.end();
    m_squareHue = m_model.h();
    m_square = canvas;
    return canvas;
}

QImage ColorPickerPresenter::hueBarImage() const
{
    const QSize points(14, int(std::ceil(m_field)));
    QImage canvas = ImageEffects::newCanvas(points, pictureScale);
    if (canvas.isNull())
        return canvas;
    QPainter p(&canvas);
    const QRectF all(QPointF(0, 0), QSizeF(points));
    QLinearGradient hues(all.topLeft(), all.bottomLeft());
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
    return {m_model.s() * m_field - ringDiameter / 2, (1 - m_model.v()) * m_field - ringDiameter / 2};
}

double ColorPickerPresenter::hueMarkerOffset() const
{
    return m_field * (1 - m_model.h()) - 4;
}

RGB ColorPickerPresenter::currentRGB() const
{
    if (!custom())
        return m_model.originalAccent();
    return m_model.stop() == PickerModel::Stop::Start ? m_model.original() : m_model.originalRamp().colour;
}

QString ColorPickerPresenter::channelText(int channel) const
{
    const std::array<int, 3> bytes = m_model.color().bytes();
    return numberLocale().toString(bytes[std::clamp(channel, 0, 2)]);
}

QImage ColorPickerPresenter::rampImage() const
{
    const QSize points(int(std::ceil(rampWidth())), 16);
    QImage canvas = ImageEffects::newCanvas(points, pictureScale);
    if (canvas.isNull())
        return canvas;
    ImageEffects::paintGradient(canvas, Palette::customGradient(QPointF(0, 0.5), QPointF(1, 0.5), m_look));
    return canvas;
}

QString ColorPickerPresenter::positionText() const
{
    if (!rampOn())
        return QStringLiteral("One color");
    return QStringLiteral("Pos %1").arg(stopPosition(m_model.stop(), m_look), 0, 'f', 2);
}

double ColorPickerPresenter::startMarkerX() const
{
    if (!rampOn())
        return -markerWidth / 2;
    return rampWidth() * stopPosition(PickerModel::Stop::Start, m_look) - markerWidth / 2;
}

double ColorPickerPresenter::endMarkerX() const
{
    return rampWidth() * stopPosition(PickerModel::Stop::End, m_look) - markerWidth / 2;
}

double ColorPickerPresenter::selectionLineX() const
{
    return rampWidth() * stopPosition(m_model.stop(), m_look) - 0.5;
}

void ColorPickerPresenter::dragSquare(double x, double y)
{
    m_model.setS(unit(x / m_field));
    m_model.setV(1 - unit(y / m_field));
}

void ColorPickerPresenter::dragHue(double y)
{
    m_model.setH(1 - unit(y / m_field));
}

void ColorPickerPresenter::dragRamp(double startX, double x)
{
    // With one colour the ramp ignores the pointer.
    if (!m_look.customRampOn())
        return;
    using Stop = PickerModel::Stop;
    if (!m_dragging) {
        const double p = rampPosition(startX);
        const double start = stopPosition(Stop::Start, m_look);
        const double ds = std::abs(p - start);
        const double de = std::abs(p - stopPosition(Stop::End, m_look));
        if (ds != de)
            m_dragging = ds < de ? Stop::Start : Stop::End;
        else
            m_dragging = start >= p ? Stop::Start : Stop::End;
        m_model.selectStop(*m_dragging);
    }
    if (std::abs(x - startX) > stopMoveThreshold)
        moveStop(*m_dragging, rampPosition(x), m_look);
}

void ColorPickerPresenter::commitChannel(int channel, const QString& text)
{
    bool ok = false;
    const qlonglong number = numberLocale().toLongLong(text.trimmed(), &ok);
    if (ok && channel >= 0 && channel <= 2) {
        RGB colour = m_model.color();
        const double value = double(std::clamp<qlonglong>(number, 0, 255)) / 255;
        (channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b) = value;
        m_model.setFromRGB(colour);
    }
    // The fields show the colour again, also when the text was refused.
    Q_EMIT changed();
}

void ColorPickerPresenter::dragNoise(double x)
{
    m_model.setNoise(unit((x - noiseKnobSize / 2) / (noiseWidth - noiseKnobSize)));
}

void ColorPickerPresenter::cancel()
{
    m_model.cancel();
    ok();
}

void ColorPickerPresenter::ok()
{
    if (m_onDone)
        m_onDone();
}
