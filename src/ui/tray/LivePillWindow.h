#pragma once

#include "LivePillPainter.h"

#include "platform/time/Scheduler.h"

#include <QRasterWindow>
#include <QRegion>

#include <functional>

class Appearance;
class PillMotion;
class Lineup;
class Tuner;

// The live pill's window beside the tray icon: frameless, of the tooltip type
// (on X11 an override-redirect window, so it stays above the panel holding the
// tray) and never taking the focus. It paints the radio's pill with the motion's
// values at each frame: every frame while the motion runs, 30 a second while the
// song scrolls and the pill is wanted, and not at all otherwise. Outside the
// capsule it lets the panel show (a shape mask: no compositor needed).
class LivePillWindow : public QRasterWindow {
    Q_OBJECT

public:
    LivePillWindow(const Lineup& lineup, const Tuner& tuner, const Appearance& look, const PillMotion& motion);
    ~LivePillWindow() override;

    // Shows the window at `frame` (global, pixels) above every other window.
    void showAt(const QRect& frame);
    // How many frames were painted (tests count them).
    int frames() const { return m_frames; }
    // A frame is due: the motion runs or the song scrolls.
    bool redrawing() const { return m_nextFrame != 0; }

    // A mouse button released at x (points from the window's left edge).
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x)> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleFrame();
    void stopFrames();

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    const Appearance& m_look;
    const PillMotion& m_motion;
    LivePillPainter m_painter;
    QRegion m_mask;
    TimerId m_nextFrame = 0;
    int m_frames = 0;
};
