#pragma once

#include <QEasingCurve>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// The player panel's window as its controller drives it. Frames are in Qt's global
// coordinates. Main thread only.
//
// Only one animation runs at a time. A new animate() or animateFrame(), or an
// immediate setFrame(), setOpacity() or orderOut(), stops the running one where it
// stands and drops its `done` unrun. That is all the show and hide need: a superseded
// animation's completion would be stale anyway (the controller's turn counter says
// so), and the controller settles a running show or hide itself before it sets a
// frame or orders the panel out outside of one.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual bool isVisible() const = 0;
    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame) = 0;
    virtual double opacity() const = 0;
    virtual void setOpacity(double opacity) = 0;

    // Shows the panel without taking the input focus from anyone, and raises it.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;

    // Moves frame and opacity together to their targets over `seconds` along `curve`;
    // `done` runs on the main thread when the animation reaches its end.
    virtual void animate(const QRectF& frame, double opacity, double seconds, const QEasingCurve& curve,
                         std::function<void()> done) = 0;
    // The mini resize's move: the frame alone, over a short fixed time.
    virtual void animateFrame(const QRectF& frame) = 0;

    // The player view's size as its current form asks for it.
    virtual QSizeF fittingSize() const = 0;
    // The available area of the screen the panel is on, else of the primary screen;
    // none without screens.
    virtual std::optional<QRectF> screenArea() const = 0;
    virtual QList<QRectF> allScreenAreas() const = 0;
    virtual std::optional<QRectF> primaryScreenArea() const = 0;
};
