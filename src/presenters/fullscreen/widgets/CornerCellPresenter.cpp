/*
 * Presents one full-screen corner. It reads the widget placed there from the settings, and the
 * edit state, to derive the widget's visibility and lift and the edit cell's caption, colours and
 * border. Clicks and removals go to the editor actions. Every derived property shares the one
 * changed signal, which is re-emitted on any state, settings or appearance change, so the view
 * rereads them all.
 */
#include "CornerCellPresenter.h"

#include "presenters/fullscreen/FullScreenLook.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "WidgetEditorActions.h"

namespace {

QColor cellWhite(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

CornerCellPresenter::CornerCellPresenter(FullScreenCorner corner, FullScreenSettings& settings,
                                         FullScreenState& state, Appearance& look, QObject* parent)
    : QObject(parent), m_corner(corner), m_settings(settings), m_state(state), m_look(look)
{
    // Each of these four state signals can alter some derived property, so each one simply
    // forwards to changed.
    for (const auto signal : {&FullScreenState::controlsShownChanged, &FullScreenState::editingChanged,
                              &FullScreenState::selectedChanged, &FullScreenState::dialsOpenChanged})
        connect(&state, signal, this, &CornerCellPresenter::changed);
    connect(&settings, &FullScreenSettings::widgetsChanged, this, &CornerCellPresenter::changed);
    connect(&look, &Appearance::changed, this, &CornerCellPresenter::changed);
}

std::optional<FullScreenWidget> CornerCellPresenter::placed() const
{
    const auto found = m_settings.widgets().constFind(m_corner);
    if (found == m_settings.widgets().cend())
        return std::nullopt;
    return *found;
}

QString CornerCellPresenter::widget() const
{
    const std::optional<FullScreenWidget> w = placed();
    return w ? widgetText(*w) : QString();
}

bool CornerCellPresenter::editing() const { return m_state.editing(); }
bool CornerCellPresenter::live() const { return m_state.controlsShown() && !m_state.editing(); }

bool CornerCellPresenter::overControls() const
{
    // Only a bottom corner holding a widget, while the controls show and the editor is closed,
    // sits over the controls bar.
    return !top() && live() && placed();
}

double CornerCellPresenter::opacity() const
{
    if (!overControls())
        return 1;
    // The list of dials opens above the switcher, over the lifted bottom-left widget:
    // the widget steps aside while the list is open, so the two never overlap.
    if (m_corner == FullScreenCorner::BottomLeading && m_state.dialsOpen())
        return 0;
    // Past the check above, placed() has a value. Up Next and the clock fade out, while clickable
    // widgets stay visible.
    return widgetIsClickable(*placed()) ? 1 : 0;
}

double CornerCellPresenter::lift() const
{
    // A non-clickable widget is hidden over the controls, so only clickable ones rise, by
    // liftOverControls (84 points).
    return overControls() && widgetIsClickable(*placed()) ? liftOverControls : 0;
}

bool CornerCellPresenter::selected() const { return m_state.selected() == m_corner; }

bool CornerCellPresenter::movePending() const
{
    // A move waits when the selected corner holds a widget. Selecting an empty corner means
    // picking a widget for it instead.
    return m_state.selected() && m_settings.widgets().contains(*m_state.selected());
}

QString CornerCellPresenter::caption() const
{
    // A pending move is checked before selection, so it wins even on the selected corner itself.
    if (movePending())
        return QStringLiteral("MOVE HERE");
    if (selected())
        return QStringLiteral("PICK A WIDGET");
    return cornerTitle(m_corner).toUpper();
}

QString CornerCellPresenter::help() const
{
    return placed() ? QStringLiteral("Click, then a free corner, to move it")
                    : QStringLiteral("Click, then pick a widget for this corner");
}

QColor CornerCellPresenter::fill() const
{
    if (selected())
        return fullScreenAccent(m_look).color(0.12);
    return placed() ? cellWhite(0.06) : Qt::transparent;
}

QColor CornerCellPresenter::border() const
{
    if (selected())
        return fullScreenAccent(m_look).color();
    // Empty corners that could receive the waiting widget are outlined in the accent at 0.8.
    if (!placed() && movePending())
        return fullScreenAccent(m_look).color(0.8);
    return cellWhite(0.42);
}

double CornerCellPresenter::borderWidth() const
{
    if (selected())
        return 2.5;
    // Widths come out as 2.5 for the selected corner, 1.5 for a placed widget and 2 for an empty
    // corner.
    return placed() ? 1.5 : 2;
}

bool CornerCellPresenter::dashed() const { return !selected() && !placed(); }

QString CornerCellPresenter::removeHelp() const
{
    const std::optional<FullScreenWidget> w = placed();
    return w ? QStringLiteral("Remove ") + widgetTitle(*w) : QString();
}

// Both delegate to the editor actions with this corner, and those actions change the state and
// settings whose signals redraw every cell.
void CornerCellPresenter::click() { editorCornerClicked(m_corner, m_state, m_settings); }
void CornerCellPresenter::remove() { removeCornerWidget(m_corner, m_state, m_settings); }
