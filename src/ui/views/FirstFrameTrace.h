#pragma once

#include <QString>

class QQuickWindow;
class QWidget;

// Measuring aids for the developer's trace (MIVARO_DEBUG): one line, "<what>: first
// frame", when a window that was just asked to show has drawn. tools/measure/opens.sh
// times a control signal to that line. Nothing is watched while the trace is off.
namespace FirstFrameTrace {

// The window's next swapped frame.
void nextFrame(QQuickWindow* window, const QString& what);
// The widget's next paint: a widget window of Qt Quick content draws it there.
void nextPaint(QWidget* widget, const QString& what);

} // namespace FirstFrameTrace
