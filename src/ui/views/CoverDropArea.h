#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "presenters/player/StationStripPresenter.h"

// Takes image files and images dropped on the centre cover and hands them to the
// strip, whose radio makes them the station's own cover. No highlight while an item
// hovers; a drop counts as accepted exactly when the radio takes it.
class CoverDropArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StationStripPresenter* strip READ strip WRITE setStrip NOTIFY stripChanged)

public:
    explicit CoverDropArea(QQuickItem* parent = nullptr);

    StationStripPresenter* strip() const { return m_strip; }
    void setStrip(StationStripPresenter* strip);

    // File URLs or image data: what the radio can read a cover from.
    static bool offersCover(const QMimeData* data);

Q_SIGNALS:
    void stripChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<StationStripPresenter> m_strip;
};
