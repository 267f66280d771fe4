#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/RollMarkerPresenter.h"

// The dice's roll marker over the centre cover, painted as its presenter shapes and
// colours it: the shape's blurred shadow in the fill (the glow) and the shape, then
// its barely blurred shadow in the edge colour (the thin dark edge) and the shape
// again. Nothing is drawn outside the item.
class RollMarkerItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RollMarker)
    Q_PROPERTY(RollMarkerPresenter* presenter READ presenter WRITE setPresenter NOTIFY presenterChanged)

public:
    explicit RollMarkerItem(QQuickItem* parent = nullptr);

    RollMarkerPresenter* presenter() const { return m_presenter; }
    void setPresenter(RollMarkerPresenter* presenter);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void presenterChanged();

private:
    QPointer<RollMarkerPresenter> m_presenter;
};
