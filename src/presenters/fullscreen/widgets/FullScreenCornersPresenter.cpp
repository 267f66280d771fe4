/*
 * Builds the four corner cells in allCorners order, so a corner's enumeration value indexes
 * m_cells. It relays the state and reduce-motion changes behind takesClicks and reduceMotion.
 * Widget presenters come from the makeWidget factory that the scene supplies.
 */
#include "FullScreenCornersPresenter.h"

#include "presenters/fullscreen/FullScreenLook.h"
#include "presenters/fullscreen/FullScreenState.h"

#include "platform/screen/ReduceMotion.h"

FullScreenCornersPresenter::FullScreenCornersPresenter(FullScreenSettings& settings, FullScreenState& state,
                                                       ReduceMotion& motion, Appearance& look, QObject* parent)
    : QObject(parent), m_state(state), m_motion(motion)
{
    for (FullScreenCorner corner : allCorners)
        m_cells << new CornerCellPresenter(corner, settings, state, look, this);
    connect(&state, &FullScreenState::controlsShownChanged, this, &FullScreenCornersPresenter::takesClicksChanged);
    connect(&state, &FullScreenState::editingChanged, this, &FullScreenCornersPresenter::takesClicksChanged);
    connect(&motion, &ReduceMotion::changed, this, &FullScreenCornersPresenter::reduceMotionChanged);
}

QVariantList FullScreenCornersPresenter::cellList() const
{
    QVariantList list;
    for (CornerCellPresenter* cell : m_cells)
        list << QVariant::fromValue(cell);
    return list;
}

bool FullScreenCornersPresenter::takesClicks() const { return m_state.editing() || m_state.controlsShown(); }
bool FullScreenCornersPresenter::reduceMotion() const { return m_motion.enabled(); }

QColor FullScreenCornersPresenter::emptyInk() { return QColor::fromRgbF(1, 1, 1, 0.75f); }
// Under the column's own 0.75: white at 0.6 of it.
QColor FullScreenCornersPresenter::plusRing() { return QColor::fromRgbF(1, 1, 1, 0.6f * 0.75f); }
QColor FullScreenCornersPresenter::removeFill() { return QColor(242, 241, 245); }
QColor FullScreenCornersPresenter::removeInk() { return fullScreenInk().color(); }
QColor FullScreenCornersPresenter::removeShadow() { return QColor::fromRgbF(0, 0, 0, 0.35f); }

QObject* FullScreenCornersPresenter::widgetPresenter(const QString& kind, QObject* owner) const
{
    const std::optional<FullScreenWidget> widget = widgetFromText(kind);
    // This returns null for a text that widgetFromText rejects (such as "Clock"), for a null
    // owner, or before the scene sets makeWidget.
    if (!widget || !owner || !makeWidget)
        return nullptr;
    return makeWidget(*widget, owner);
}
