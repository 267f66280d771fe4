#pragma once

#include "LivePillPainter.h"

#include "platform/time/Scheduler.h"

#include <QBackingStore>
#include <QRegion>
#include <QWindow>

#include <functional>

class Appearance;
class PillMotion;
class Lineup;
class Tuner;

// The live pill's window beside the tray icon: frameless, of the tooltip type
// (on X11 an override-redirect window, so it stays above the panel holding the
// tray) and never taking the focus. It paints the radio's pill with the motion's
// values at each frame, as `PillFrames` times them: the whole window every frame
// while the motion runs; while only the song scrolls (and the pill is wanted) just
// the song's box, a whole pixel a frame and at most 30 a second, on one repeating
// timer; otherwise nothing. A frame is painted into its own backing store and shown
// at once, in the timer that made it due (no second wake-up for an update request);
// frames of the song take turns among a dozen slots kept in the store below the
// window's copy, so that painting one seldom waits for the display to finish
// reading an earlier one (a round trip to the X server);
// a change of what it shows paints the whole on the next turn. Outside the capsule
// it lets the panel show (a shape mask, made again only when the capsule changes:
// no compositor needed).
class LivePillWindow : public QWindow {
    Q_OBJECT

public:
    LivePillWindow(const Lineup& lineup, const Tuner& tuner, const Appearance& look, const PillMotion& motion);
    ~LivePillWindow() override;

    // Shows the window at `frame` (global, pixels) above every other window.
    void showAt(const QRect& frame);
    // How many frames were painted, and how many of them only the song (tests
    // count them).
    int frames() const { return m_frames; }
    int songFrames() const { return m_songFrames; }
    // What the last frame painted, in points from the window's corner.
    QRect lastPainted() const { return m_lastPainted; }
    // The song's box, as a frame of the song alone repaints it.
    QRect songRect() const { return m_songRect; }
    // A frame is due: the motion runs or the song scrolls.
    bool redrawing() const { return m_nextFrame != 0; }

    // A mouse button released at x (points from the window's left edge).
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x)> onClick;

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Paints and shows a frame now: the song's box alone when that is all that
    // moved, else the whole.
    void paintFrame(PillFrames::Part part);
    // The whole, on the next turn, once however many changes ask for it.
    void repaintWhole();
    void scheduleFrame(const PillFrames::Frame& frame);
    void stopFrames();
    // Below the window's copy the store holds slots of the song's box; frames of
    // the song take turns among them, so the display has long read a slot when it
    // comes round again (Qt waits for the display only then).
    static constexpr int storedSongs = 12;
    int songSlots() const;
    static int slotHeight();
    QSize storeSize() const;

    const Lineup& m_lineup;
    const Tuner& m_tuner;
    const Appearance& m_look;
    const PillMotion& m_motion;
    QBackingStore m_store;
    LivePillPainter m_painter;
    // What the last whole painting showed: a frame of the song alone goes on from it.
    LivePillFace m_face;
    bool m_painted = false;
    bool m_wholeAsked = false;
    QRectF m_capsule;
    QRect m_songRect;
    QRegion m_mask;
    TimerId m_nextFrame = 0;
    // The period of the repeating timer that scrolls the song; 0 while none runs.
    double m_cadence = 0;
    // The song's shift on screen, in device pixels: a tick that moves it no
    // further paints nothing.
    int m_shownShift = -1;
    // The slot shown last; 0 the window's copy.
    int m_slot = 0;
    int m_frames = 0;
    int m_songFrames = 0;
    QRect m_lastPainted;
};
