/*
 * Holds the metrics and colours that corner widgets share, exposed to QML as a singleton through
 * static getters. Widget and corner names arrive as stored texts and are parsed with
 * widgetFromText and cornerFromText. A text that parses to nothing yields an empty string or
 * false.
 */
#include "WidgetLook.h"

#include "CornerWidgets.h"
#include "presenters/fullscreen/FullScreenLook.h"

#include <algorithm>

namespace {

QColor white(double alpha)
{
    // Every colour here is white; only the alpha varies.
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

QColor WidgetLook::labelColour() { return white(0.72); }
QColor WidgetLook::summaryColour() { return white(0.6); }
QColor WidgetLook::material() { return fullScreenGlassMaterial(); }

QString WidgetLook::labelText(const QString& text) { return text.toUpper(); }

QString WidgetLook::title(const QString& widget)
{
    const std::optional<FullScreenWidget> w = widgetFromText(widget);
    return w ? widgetTitle(*w) : QString();
}

QString WidgetLook::summary(const QString& widget)
{
    const std::optional<FullScreenWidget> w = widgetFromText(widget);
    return w ? widgetSummary(*w) : QString();
}

bool WidgetLook::top(const QString& corner)
{
    const std::optional<FullScreenCorner> c = cornerFromText(corner);
    return c && cornerIsTop(*c);
}

bool WidgetLook::trailing(const QString& corner)
{
    const std::optional<FullScreenCorner> c = cornerFromText(corner);
    return c && cornerIsTrailing(*c);
}

double WidgetLook::pillOpacity(bool dim) { return dim ? 0.78 : 0.92; }
double WidgetLook::cardPadding(bool live) { return live ? 14 : 0; }
// A bare card gets a fully transparent fill and border, so one view draws both forms.
QColor WidgetLook::cardFill(bool live) { return white(live ? 0.08 : 0); }
QColor WidgetLook::cardBorder(bool live) { return white(live ? 0.24 : 0); }

double WidgetLook::fitScale(double width, double height, double boxWidth, double boxHeight)
{
    double scale = 1;
    // Each side lowers the scale only when it overflows. Example: 300×100 into a 200×200 box gives
    // min(1, 200/300) ≈ 0.667, and the height check is skipped. A negative box side counts as 0,
    // giving scale 0; content of zero width or height leaves that side at 1.
    if (width > boxWidth && width > 0)
        scale = std::min(scale, std::max(0.0, boxWidth) / width);
    if (height > boxHeight && height > 0)
        scale = std::min(scale, std::max(0.0, boxHeight) / height);
    return scale;
}
