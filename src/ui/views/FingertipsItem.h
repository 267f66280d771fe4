#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The swipe tip's pair of fingertips as one picture: two white discs side by side,
// each with a thin dark edge and a shadow below. Painted once per size; the tip moves,
// scales and fades the picture as a whole, so a frame of the tip copies it.
class FingertipsItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FingertipsPicture)

public:
    // The pair's box in points: the shadows reach below it.
    static constexpr double pairWidth = 45;
    static constexpr double pairHeight = 26;
    static constexpr double discSide = 20;
    // The second disc's left edge; the first stands 3 points lower, the second 3 higher.
    static constexpr double secondDiscX = 25;
    static constexpr double discDrop = 3;
    static constexpr double shadowDrop = 2;
    // The picture's height: the lower disc's shadow at the bottom.
    static constexpr double pictureHeight = pairHeight / 2 - discSide / 2 + discDrop + shadowDrop + discSide;

    explicit FingertipsItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
