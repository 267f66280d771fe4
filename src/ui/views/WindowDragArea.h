#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The transparent layer behind a borderless card: a press on it that no control
// takes moves the whole window. The window manager moves it when it can (it then
// snaps and follows the desktop's rules); without one the item moves the window
// itself as the pointer moves.
class WindowDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowDragArea(QQuickItem* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPointF m_grab;  // the pointer's offset from the window's top-left corner
};
