#include "FullScreenState.h"

FullScreenState::FullScreenState(QObject* parent) : QObject(parent) {}

void FullScreenState::setControlsShown(bool shown)
{
    if (m_controlsShown == shown)
        return;
    m_controlsShown = shown;
    Q_EMIT controlsShownChanged();
}

void FullScreenState::setDialsOpen(bool open)
{
    if (m_dialsOpen == open)
        return;
    m_dialsOpen = open;
    Q_EMIT dialsOpenChanged();
    if (open)
        showControls();
}

void FullScreenState::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    Q_EMIT editingChanged();
    setSelected(std::nullopt);
    if (editing)
        setDialsOpen(false);
    showControls();
}

void FullScreenState::setSelected(const std::optional<FullScreenCorner>& corner)
{
    if (m_selected == corner)
        return;
    m_selected = corner;
    Q_EMIT selectedChanged();
}

void FullScreenState::setCoversSwapped(bool swapped)
{
    if (m_coversSwapped == swapped)
        return;
    m_coversSwapped = swapped;
    Q_EMIT coversSwappedChanged();
}

void FullScreenState::setCoverClicks(int clicks)
{
    if (m_coverClicks == clicks)
        return;
    m_coverClicks = clicks;
    Q_EMIT coverClicksChanged();
}

void FullScreenState::showControls()
{
    setControlsShown(true);
    cancelHide();
    if (m_editing)
        return;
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
