/*
 * Drags the window from left presses on this item: the window manager's own move when
 * startSystemMove succeeds, otherwise the item repositions the window itself as the pointer moves,
 * keeping the press's offset.
 */
#include "WindowDragArea.h"

#include <QMouseEvent>
#include <QQuickWindow>

WindowDragArea::WindowDragArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WindowDragArea::mousePressEvent(QMouseEvent* event)
{
    QQuickWindow* win = window();
    if (!win || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Only a refused system move lets the move events drag the window.
    m_dragging = !win->startSystemMove();
    m_grab = event->globalPosition() - QPointF(win->position());
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !window())
        return;
    window()->setPosition((event->globalPosition() - m_grab).toPoint());
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    event->accept();
}
