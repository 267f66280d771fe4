/*
 * Styles the corner widgets: white colours at fixed alphas, sizes chosen by dim or live flags, and
 * text lookups that parse a widget or corner name and answer empty or false when it does not
 * parse.
 */
#include "WidgetLook.h"

#include "CornerWidgets.h"
#include "FullScreenLook.h"

namespace {

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

QColor WidgetLook::labelColour() { return white(0.72); }
QColor WidgetLook::summaryColour() { return white(0.6); }
QColor WidgetLook::material() { return fullScreenGlassMaterial(); }

// Labels show upper-cased.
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

// A dim pill shows at 0.78, else 0.92.
double WidgetLook::pillOpacity(bool dim) { return dim ? 0.78 : 0.92; }
// A live card has 14 padding, a fill at alpha 0.08 and a border at 0.24; otherwise padding is 0
// and fill and border are fully transparent, so no frame draws.
double WidgetLook::cardPadding(bool live) { return live ? 14 : 0; }
QColor WidgetLook::cardFill(bool live) { return white(live ? 0.08 : 0); }
QColor WidgetLook::cardBorder(bool live) { return white(live ? 0.24 : 0); }
