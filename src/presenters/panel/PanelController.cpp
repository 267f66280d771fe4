/*
 * Drives the player panel through PanelWindow: placing it from the stored top-right corner,
 * animating hide and show, offering the hidden-icon tip, resizing for the mini player and saving
 * the position into Defaults. While an animation runs, m_home keeps the frame the panel rests at
 * and m_hiding says which way it goes. Each start bumps m_turn, and a completion acts only if
 * m_turn still matches, so a show that interrupts a hide turns the hide's completion into a no-op.
 * settleAnimation jumps a running animation to its end for callers that need the resting frame.
 */
#include "PanelController.h"

#include "platform/files/Defaults.h"
#include "platform/screen/ReduceMotion.h"
#include "platform/time/Scheduler.h"
#include "presenters/panel/PanelGeometry.h"
#include "PlayerWindowState.h"

#include <QPointer>

PanelController::PanelController(PanelWindow& window, PlayerWindowState& state, Defaults& defaults, QObject* parent)
    : QObject(parent), m_window(window), m_state(state), m_defaults(defaults)
{
}

void PanelController::place()
{
    m_window.setFrame(PanelGeometry::initialFrame(m_window.fittingSize(), m_defaults.stringValue(topRightKey),
                                                  m_window.primaryScreenArea(), m_window.allScreenAreas(),
                                                  m_window.frame()));
}

void PanelController::hidePanel()
{
    if (!m_window.isVisible() || m_hiding)
        return;
    m_hiding = true;
    const qint64 turn = ++m_turn;
    // If a show is running, its resting frame is kept rather than the half-slid current frame.
    const QRectF home = m_home.value_or(m_window.frame());
    m_home = home;

    const bool reduceMotion = ReduceMotion::isEnabled();
    // With reduced motion the panel fades out in place instead of sliding up.
    const QRectF target = reduceMotion ? m_window.frame() : PanelGeometry::slidUp(home);
    // The completion may fire after this controller is destroyed; the QPointer check keeps it from
    // touching a freed object.
    const QPointer<PanelController> self(this);
    m_window.animate(target, 0, PanelGeometry::hideDuration(reduceMotion), PanelGeometry::hideCurve(),
                     [self, turn, home] {
                         if (!self || self->m_turn != turn)
                             return;
                         self->m_hiding = false;
                         self->m_window.orderOut();
                         // The resting frame and full opacity are restored while hidden, so the
                         // next show starts from the right place.
                         self->m_window.setFrame(home);
                         self->m_window.setOpacity(1);
                         self->m_home.reset();
                     });
}

void PanelController::showPanel()
{
    if (closeHiddenTip)
        closeHiddenTip();
    if (fullScreenOpen())
        return;
    // A visible panel that is not hiding is at rest or already showing, so it is only raised.
    if (m_window.isVisible() && !m_hiding) {
        m_window.orderFront();
        return;
    }
    m_hiding = false;
    const qint64 turn = ++m_turn;
    const QRectF home = m_home.value_or(m_window.frame());
    m_home = home;

    const bool reduceMotion = ReduceMotion::isEnabled();
    // Only a hidden panel starts transparent and raised above its home; a hiding one reverses from
    // wherever it is.
    if (!m_window.isVisible()) {
        m_window.setOpacity(0);
        m_window.setFrame(reduceMotion ? home : PanelGeometry::slidUp(home));
    }
    m_window.orderFront();
    const QPointer<PanelController> self(this);
    m_window.animate(home, 1, PanelGeometry::showDuration(reduceMotion), PanelGeometry::showCurve(),
                     [self, turn] {
                         if (self && self->m_turn == turn)
                             self->m_home.reset();
                     });
}

void PanelController::orderOutNow()
{
    settleAnimation();
    m_window.orderOut();
}

void PanelController::settleAnimation()
{
    if (!m_home)
        return;
    // Bumping the turn disarms the pending completion, which would otherwise redo or undo this
    // later.
    ++m_turn;
    if (m_hiding)
        m_window.orderOut();
    m_hiding = false;
    m_window.setFrame(*m_home);
    m_window.setOpacity(1);
    m_home.reset();
}

void PanelController::offerMenuBarTip()
{
    // No tip when the app is kept in the taskbar or the tip was already shown once.
    if (m_defaults.boolValue(showInTaskbarKey).value_or(false) || m_defaults.boolValue(tipShownKey).value_or(false))
        return;
    // Read now: during a hide the panel's frame is on its way out.
    const QRectF anchor = m_home.value_or(m_window.frame());
    // The anchor is captured by value, so frame changes before the delay ends do not move the tip.
    Scheduler::shared().after(PanelGeometry::tipOfferSeconds, this, [this, anchor] { showMenuBarTip(anchor); });
}

void PanelController::showMenuBarTip(const QRectF& anchor)
{
    // The user brought the player back (or went full screen) meanwhile: the next
    // close offers the tip again.
    if (m_window.isVisible() || fullScreenOpen())
        return;
    // The tip is marked shown before the callback runs, so it counts as offered even when no
    // callback is set.
    m_defaults.setBool(tipShownKey, true);
    if (showHiddenTip)
        showHiddenTip(anchor);
}

void PanelController::setMini(bool mini)
{
    // A running show or hide is heading for its resting frame: that is the frame.
    const QRectF frame = m_home.value_or(m_window.frame());
    // Only entering mini records the full-size frame; leaving uses the one stored last.
    if (mini)
        m_fullFrame = frame;
    m_state.setMini(mini);
    m_defaults.setBool(PlayerWindowState::miniKey, mini);
    // The player switches form first; then its new size can be measured.
    Scheduler::shared().post(this, [this, frame, mini] { resizeForMini(frame, mini); });
}

void PanelController::resizeForMini(const QRectF& oldFrame, bool entering)
{
    // A show or hide would otherwise be cut short halfway, at part opacity.
    settleAnimation();
    const PanelGeometry::MiniResize resize = PanelGeometry::resizeForMini(
        oldFrame, m_window.fittingSize(), entering, m_fullFrame, m_window.screenArea());
    // The new size first appears at the old right edge, clamped to the screen, then moves to
    // target, animated unless motion is reduced.
    m_window.setFrame(resize.immediate);
    if (ReduceMotion::isEnabled())
        m_window.setFrame(resize.target);
    else
        m_window.animateFrame(resize.target);
}

void PanelController::savePanelPosition()
{
    // Frames set by a running show or hide are not the user's position, so they are not saved.
    if (m_home)
        return;
    m_defaults.setString(topRightKey, PanelGeometry::topRightText(m_window.frame().topRight()));
}
