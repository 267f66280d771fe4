#pragma once

#include "look/SystemFont.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqml.h>

// The system font for the views: `Fonts.system(11, SystemFont.Bold)`.
class FontBook : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QFont system(double points, SystemFont::Weight weight = SystemFont::Weight::Regular,
                             bool condensed = false) const
    {
        return SystemFont::font(points, weight, condensed);
    }
    // The same with its letters spaced by `tracking` points (negative: closer).
    Q_INVOKABLE QFont tracked(double points, SystemFont::Weight weight, bool condensed, double tracking) const
    {
        QFont font = SystemFont::font(points, weight, condensed);
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
        return font;
    }
    Q_INVOKABLE QFont logoScript(double points) const { return SystemFont::logoScript(points); }
};

// The weights the views name, as `SystemFont.Semibold`.
namespace SystemFontForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(SystemFont)
QML_NAMED_ELEMENT(SystemFont)
} // namespace SystemFontForeign
