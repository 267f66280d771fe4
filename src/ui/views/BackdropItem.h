#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/BackdropPresenter.h"

// Paints a card's background as its presenter describes it, cut to the card's
// rounded rectangle. The picture is made again only when the look or the size
// changes.
class BackdropItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Backdrop)
    Q_PROPERTY(BackdropPresenter* presenter READ presenter WRITE setPresenter NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)

public:
    explicit BackdropItem(QQuickItem* parent = nullptr);

    BackdropPresenter* presenter() const { return m_presenter; }
    void setPresenter(BackdropPresenter* presenter);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    void invalidate();

    QPointer<BackdropPresenter> m_presenter;
    double m_cornerRadius = 0;
    QImage m_picture;
};
