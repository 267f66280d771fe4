/*
 * Maps each cover style to its stored text and back; parsing tries every enumerator's text in
 * turn, so both directions share one table.
 */
#include "CoverStyle.h"

QString coverStyleText(CoverStyle style)
{
    switch (style) {
    case CoverStyle::Mosaic:
        return QStringLiteral("mosaic");
    case CoverStyle::AppleMusic:
        return QStringLiteral("appleMusic");
    case CoverStyle::Custom:
        return QStringLiteral("custom");
    }
    // An out-of-range value is stored as "mosaic" and so reads back as Mosaic.
    return QStringLiteral("mosaic");  // not reached for a valid enumerator
}

std::optional<CoverStyle> coverStyleFromText(const QString& text)
{
    for (CoverStyle style : {CoverStyle::Mosaic, CoverStyle::AppleMusic, CoverStyle::Custom}) {
        if (text == coverStyleText(style))
            return style;
    }
    return std::nullopt;
}
