/*
 * Fixed sizes of the station strip in points, shared by the layout code and the views. The first
 * eight are also constant QML properties. The power symbol's size and opacity and the initials'
 * font size can be read only from C++.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The station strip's fixed sizes, in points, as the views read them.
class StationStripSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the station strip")
    Q_PROPERTY(double rowHeight MEMBER rowHeight CONSTANT)
    Q_PROPERTY(double rowSpacing MEMBER rowSpacing CONSTANT)
    Q_PROPERTY(double coverAreaHeight MEMBER coverAreaHeight CONSTANT)
    Q_PROPERTY(double coverSize MEMBER coverSize CONSTANT)
    Q_PROPERTY(double coverCornerRadius MEMBER coverCornerRadius CONSTANT)
    Q_PROPERTY(double shadowOffset MEMBER shadowOffset CONSTANT)
    Q_PROPERTY(double nameLineHeight MEMBER nameLineHeight CONSTANT)
    Q_PROPERTY(double nameFontSize MEMBER nameFontSize CONSTANT)

public:
    static constexpr double rowHeight = 110;
    static constexpr double rowSpacing = 5;
    static constexpr double coverAreaHeight = 88;
    // The unscaled square that the cover layout scales. coverAreaHeight is the default height that
    // layoutCovers lays the covers out in.
    static constexpr double coverSize = 84;
    static constexpr double coverCornerRadius = 5;
    static constexpr double shadowOffset = 2;       // right and down
    static constexpr double nameLineHeight = 15;
    static constexpr double nameFontSize = 12;      // bold, one line
    static constexpr double powerSymbolSize = 22;   // semibold, white at powerSymbolOpacity
    static constexpr double powerSymbolOpacity = 0.85;
    static constexpr double initialsFontSize = 20;  // black weight

    using QObject::QObject;
};
