#pragma once

#include <QPointer>
#include <QQuickItem>

#include "radio/Radio.h"

// Takes image files and images dropped on the centre cover and hands them to the
// radio, which makes them the station's own cover. No highlight while an item
// hovers; a drop counts as accepted exactly when the radio takes it.
class CoverDropArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(Radio* radio READ radio WRITE setRadio NOTIFY radioChanged)

public:
    explicit CoverDropArea(QQuickItem* parent = nullptr);

    Radio* radio() const { return m_radio; }
    void setRadio(Radio* radio);

    // File URLs or image data: what the radio can read a cover from.
    static bool offersCover(const QMimeData* data);

Q_SIGNALS:
    void radioChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<Radio> m_radio;
};
