/*
 * Accepts drags onto a Qt Quick item only while it is enabled, has a strip and the data offers an
 * image or a local file URL. The drop itself goes to the strip and is accepted only when dropCover
 * returns true.
 */
#include "CoverDropArea.h"

#include <QDropEvent>
#include <QMimeData>

CoverDropArea::CoverDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the item gets no drag events at all.
    setFlag(ItemAcceptsDrops, true);
}

void CoverDropArea::setStrip(StationStripPresenter* strip)
{
    if (strip == m_strip)
        return;
    m_strip = strip;
    Q_EMIT stripChanged();
}

bool CoverDropArea::offersCover(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    // Only the first URL is checked: a remote first URL refuses the drag even if later ones are
    // local.
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile();
}

void CoverDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring leaves the drag to the items beneath.
    if (isEnabled() && m_strip && offersCover(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (isEnabled() && m_strip && offersCover(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverDropArea::dropEvent(QDropEvent* event)
{
    if (isEnabled() && m_strip && m_strip->dropCover(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
