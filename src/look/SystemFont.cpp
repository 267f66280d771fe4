/*
 * Turns the views' font requests into QFonts. It maps the look's weights to Qt's, rounds point
 * sizes to whole pixels and checks that the named families resolve on this machine.
 */
#include "SystemFont.h"

#include <QFontInfo>

#include <cmath>

namespace SystemFont {

QFont::Weight qtWeight(Weight weight)
{
    switch (weight) {
    case Weight::UltraLight:
        return QFont::ExtraLight;
    case Weight::Light:
        return QFont::Light;
    case Weight::Regular:
        return QFont::Normal;
    case Weight::Medium:
        return QFont::Medium;
    case Weight::Semibold:
        return QFont::DemiBold;
    case Weight::Bold:
        return QFont::Bold;
    case Weight::Heavy:
        return QFont::ExtraBold;
    case Weight::Black:
        return QFont::Black;
    }
    // This is reached only for a value outside the listed enumerators.
    return QFont::Normal;
}

namespace {

// Qt Quick lays text out in whole pixels; half points round up, so 10.5 pt reads
// as 11 px rather than shrinking.
int pixels(double points)
{
    // There is always at least 1 px: 0.4 pt or a negative size gives 1, and 10.5 gives 11.
    return std::max(1, static_cast<int>(std::lround(points)));
}

}  // namespace

QFont font(double points, Weight weight, bool condensed)
{
    QFont f(condensed ? condensedFamily : family);
    f.setPixelSize(pixels(points));
    f.setWeight(qtWeight(weight));
    if (condensed)
        f.setStretch(QFont::Condensed);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont logoScript(double points)
{
    QFont f(scriptFamily);
    f.setPixelSize(pixels(points));
    f.setWeight(QFont::Bold);
    return f;
}

bool familiesInstalled()
{
    for (const QString& name : {family, condensedFamily, scriptFamily}) {
        // QFontInfo reports the family actually matched. A fallback reports another name, so any
        // one missing family makes the result false.
        if (QFontInfo(QFont(name)).family() != name)
            return false;
    }
    return true;
}

} // namespace SystemFont
