/*
 * Keeps full screen's transient flags, emitting each flag's signal only when assignChanged reports
 * a change. showControls is the one way activity is noted: it shows the controls and rearms a
 * single pending hide on the shared scheduler, whose callback hides the controls, closes the dial
 * list and runs hidePointer. No hide is armed while editing, and reset leaves the list closed,
 * editing off and nothing pending.
 */
#include "FullScreenState.h"

#include "radio/Changed.h"

FullScreenState::FullScreenState(QObject* parent) : QObject(parent) {}

void FullScreenState::setControlsShown(bool shown)
{
    if (assignChanged(m_controlsShown, shown))
        Q_EMIT controlsShownChanged();
}

void FullScreenState::setDialsOpen(bool open)
{
    if (!assignChanged(m_dialsOpen, open))
        return;
    Q_EMIT dialsOpenChanged();
    // Opening rearms the hide with the 8 s delay; closing arms nothing, so a hide already pending
    // keeps its longer delay.
    if (open)
        showControls();
}

void FullScreenState::setEditing(bool editing)
{
    if (!assignChanged(m_editing, editing))
        return;
    Q_EMIT editingChanged();
    setSelected(std::nullopt);
    // setDialsOpen(false) does not call showControls, so the call below arms exactly once; while
    // editing it only cancels the pending hide.
    if (editing)
        setDialsOpen(false);
    showControls();
}

void FullScreenState::setSelected(const std::optional<FullScreenCorner>& corner)
{
    if (assignChanged(m_selected, corner))
        Q_EMIT selectedChanged();
}

void FullScreenState::setCoversSwapped(bool swapped)
{
    if (assignChanged(m_coversSwapped, swapped))
        Q_EMIT coversSwappedChanged();
}

void FullScreenState::setCoverClicks(int clicks)
{
    if (assignChanged(m_coverClicks, clicks))
        Q_EMIT coverClicksChanged();
}

void FullScreenState::showControls()
{
    setControlsShown(true);
    cancelHide();
    if (m_editing)
        return;
    // cancelHide above leaves at most one timer pending; the callback zeroes m_hide first so
    // hidePending is already false inside autoHide.
    m_hide = Scheduler::shared().after(m_dialsOpen ? hideAfterWithDials : hideAfter, this, [this] {
        m_hide = 0;
        autoHide();
    });
}

void FullScreenState::autoHide()
{
    setControlsShown(false);
    setDialsOpen(false);
    if (hidePointer)
        hidePointer();
}

void FullScreenState::coverClick()
{
    setCoversSwapped(!m_coversSwapped);
    setCoverClicks(m_coverClicks + 1);
    showControls();
}

void FullScreenState::reset()
{
    cancelHide();
    setDialsOpen(false);
    // Leaving editing calls showControls, which arms a new hide; the second cancelHide drops it.
    if (m_editing)
        setEditing(false);
    cancelHide();
}

void FullScreenState::cancelHide()
{
    if (m_hide == 0)
        return;
    Scheduler::shared().cancel(m_hide);
    m_hide = 0;
}
