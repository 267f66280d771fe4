/*
 * Presents the Custom theme's two-stop ramp from the shared look and the picker model. Stop
 * positions and colours are read on every call through stopPosition and stopColor, never kept
 * here. A drag first picks the stop nearer the press and selects it in the model, then moves it
 * through moveStop until endDrag. A change of the selected stop or of the look re-emits `changed`.
 */
#include "ColorPickerRamp.h"

#include "ColorPickerStyle.h"

#include "look/Appearance.h"
#include "look/ImageEffects.h"
#include "look/ThemePalette.h"

#include <cmath>

ColorPickerRamp::ColorPickerRamp(PickerModel& model, Appearance& look, double width, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_look(look)
    , m_width(width)
{
    connect(&m_model, &PickerModel::stopChanged, this, &ColorPickerRamp::changed);
    connect(&m_look, &Appearance::changed, this, &ColorPickerRamp::changed);
}

QImage ColorPickerRamp::image() const
{
    // A 16-point strip across the ramp's width, rounded up, filled left to right with the custom
    // gradient at mid-height.
    const QSize points(int(std::ceil(m_width)), 16);
    QImage canvas = ImageEffects::newCanvas(points, ColorPickerStyle::pictureScale);
    if (canvas.isNull())
        return canvas;
    ImageEffects::paintGradient(canvas, Palette::customGradient(QPointF(0, 0.5), QPointF(1, 0.5), m_look));
    return canvas;
}

bool ColorPickerRamp::on() const
{
    return m_look.colors().customRampOn();
}

QString ColorPickerRamp::positionText() const
{
    if (!on())
        return QStringLiteral("One color");
    // The selected stop's position to two decimals, e.g. 0.5 shows "Pos 0.50".
    return QStringLiteral("Pos %1").arg(stopPosition(m_model.stop(), m_look), 0, 'f', 2);
}

double ColorPickerRamp::startMarkerX() const
{
    // With one colour the start marker is centred on position 0.
    if (!on())
        return -markerWidth / 2;
    return m_width * stopPosition(PickerModel::Stop::Start, m_look) - markerWidth / 2;
}

double ColorPickerRamp::endMarkerX() const
{
    return m_width * stopPosition(PickerModel::Stop::End, m_look) - markerWidth / 2;
}

double ColorPickerRamp::selectionLineX() const
{
    return m_width * stopPosition(m_model.stop(), m_look) - 0.5;
}

QColor ColorPickerRamp::startChip() const
{
    return stopColor(PickerModel::Stop::Start, m_look).color();
}

QColor ColorPickerRamp::endChip() const
{
    return stopColor(PickerModel::Stop::End, m_look).color();
}

void ColorPickerRamp::drag(double startX, double x)
{
    // With one colour the ramp ignores the pointer.
    if (!m_look.colors().customRampOn())
        return;
    using Stop = PickerModel::Stop;
    // The stop is chosen only at the first call of a drag; endDrag clears it for the next.
    if (!m_dragging) {
        const double p = position(startX);
        const double start = stopPosition(Stop::Start, m_look);
        const double ds = std::abs(p - start);
        const double de = std::abs(p - stopPosition(Stop::End, m_look));
        // A tie goes to the start stop when it lies at or right of the press: with both stops at
        // 0.5, a press at 0.4 takes the start, one at 0.6 the end.
        if (ds != de)
            m_dragging = ds < de ? Stop::Start : Stop::End;
        else
            m_dragging = start >= p ? Stop::Start : Stop::End;
        m_model.selectStop(*m_dragging);
    }
    // Measured from the press, not the previous call, so once past the threshold the stop goes
    // straight to the pointer's position.
    if (std::abs(x - startX) > stopMoveThreshold)
        moveStop(*m_dragging, position(x), m_look);
}
