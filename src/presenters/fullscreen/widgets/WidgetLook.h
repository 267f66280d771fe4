#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What every corner widget shares, for the widgets' views: the caption over a
// widget (WidgetLabel), a kind's caption and description while there is nothing
// to show (WidgetPlaceholder), the glass pill (WidgetPill) and the card that
// frames a live widget (WidgetCard). Lengths in points; widgets and corners by
// their stored texts.
class WidgetLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double labelSize MEMBER labelSize CONSTANT)
    Q_PROPERTY(double labelTracking MEMBER labelTracking CONSTANT)
    Q_PROPERTY(QColor labelColour READ labelColour CONSTANT)
    Q_PROPERTY(double placeholderSpacing MEMBER placeholderSpacing CONSTANT)
    Q_PROPERTY(double summarySize MEMBER summarySize CONSTANT)
    Q_PROPERTY(QColor summaryColour READ summaryColour CONSTANT)
    Q_PROPERTY(double pillHeight MEMBER pillHeight CONSTANT)
    Q_PROPERTY(double pillSpacing MEMBER pillSpacing CONSTANT)
    Q_PROPERTY(double pillLeading MEMBER pillLeading CONSTANT)
    Q_PROPERTY(double pillTrailing MEMBER pillTrailing CONSTANT)
    Q_PROPERTY(double pillSymbolSize MEMBER pillSymbolSize CONSTANT)
    Q_PROPERTY(double pillTextSize MEMBER pillTextSize CONSTANT)
    Q_PROPERTY(QColor material READ material CONSTANT)
    Q_PROPERTY(double cardRadius MEMBER cardRadius CONSTANT)
    Q_PROPERTY(double cardBorderWidth MEMBER cardBorderWidth CONSTANT)

public:
    static constexpr double labelSize = 18;
    static constexpr double labelTracking = 3.5;
    static constexpr double placeholderSpacing = 8;
    static constexpr double summarySize = 16;
    static constexpr double pillHeight = 52;
    static constexpr double pillSpacing = 12;
    static constexpr double pillLeading = 20;
    static constexpr double pillTrailing = 24;
    static constexpr double pillSymbolSize = 20;
    static constexpr double pillTextSize = 21;
    static constexpr double cardRadius = 22;
    static constexpr double cardBorderWidth = 1.5;

    using QObject::QObject;

    static QColor labelColour();
    static QColor summaryColour();
    static QColor material();

    // A caption as shown: in capitals.
    Q_INVOKABLE static QString labelText(const QString& text);
    // A widget kind's title and description; empty for a text that names none.
    Q_INVOKABLE static QString title(const QString& widget);
    Q_INVOKABLE static QString summary(const QString& widget);
    // A widget aligns its content to its corner: top or bottom, right in a trailing one.
    Q_INVOKABLE static bool top(const QString& corner);
    Q_INVOKABLE static bool trailing(const QString& corner);
    // A pill's symbol and text: fainter while what it shows is idle.
    Q_INVOKABLE static double pillOpacity(bool dim);
    // A live card (the controls show, the editor is closed) pads and frames its
    // content; otherwise it is the bare content.
    Q_INVOKABLE static double cardPadding(bool live);
    Q_INVOKABLE static QColor cardFill(bool live);
    Q_INVOKABLE static QColor cardBorder(bool live);
    // The one scale that fits a widget of this size into its corner's box: 1 when it
    // fits as drawn, else the largest that keeps both sides inside (never above 1).
    Q_INVOKABLE static double fitScale(double width, double height, double boxWidth, double boxHeight);
};
