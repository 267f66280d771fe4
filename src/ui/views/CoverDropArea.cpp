#include "CoverDropArea.h"

#include "radio/Radio.h"

#include <QDropEvent>
#include <QMimeData>

CoverDropArea::CoverDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void CoverDropArea::setRadio(Radio* radio)
{
    if (radio == m_radio)
        return;
    m_radio = radio;
    Q_EMIT radioChanged();
}

bool CoverDropArea::offersCover(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile();
}

void CoverDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (isEnabled() && m_radio && offersCover(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (isEnabled() && m_radio && offersCover(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverDropArea::dropEvent(QDropEvent* event)
{
    if (isEnabled() && m_radio && m_radio->dropCover(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
