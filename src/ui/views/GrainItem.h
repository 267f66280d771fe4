#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The shared grain tile repeated over the whole item at its own opacity, painted
// once per size.
class GrainItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Grain)

public:
    explicit GrainItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
