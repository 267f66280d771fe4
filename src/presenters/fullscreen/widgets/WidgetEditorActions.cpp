/*
 * Turns the widget editor's clicks into edits of the corner map held by FullScreenSettings and of
 * the selected corner held by FullScreenState. Each action copies the map, changes the copy and
 * writes it back with setWidgets. It then clears the selection. The hint reads the same two states
 * to say what the next click does. selectedWidget is the shared test for a pending move: a
 * selected corner that holds a widget.
 */
#include "WidgetEditorActions.h"

#include "presenters/fullscreen/FullScreenSettings.h"
#include "presenters/fullscreen/FullScreenState.h"

namespace {

// The selected corner's widget: a move is pending.
std::optional<FullScreenWidget> selectedWidget(const FullScreenState& state, const CornerWidgets& widgets)
{
    if (!state.selected())
        return std::nullopt;
    // A selection can name an empty corner, picked before a widget is chosen, so this lookup may
    // miss.
    const auto placed = widgets.constFind(*state.selected());
    if (placed == widgets.cend())
        return std::nullopt;
    return *placed;
}

void toggleSelection(FullScreenCorner corner, FullScreenState& state)
{
    // Clicking the selected corner again deselects it; any other corner becomes the selection.
    state.setSelected(state.selected() == corner ? std::nullopt : std::optional(corner));
}

std::optional<FullScreenCorner> firstFreeCorner(const CornerWidgets& widgets)
{
    // Corners are tried in allCorners order, so the earliest free one wins.
    for (FullScreenCorner corner : allCorners)
        if (!widgets.contains(corner))
            return corner;
    return std::nullopt;
}

} // namespace

void editorCornerClicked(FullScreenCorner corner, FullScreenState& state, FullScreenSettings& settings)
{
    const std::optional<FullScreenWidget> moving = selectedWidget(state, settings.widgets());
    // Only a click on an empty corner while an occupied corner is selected moves a widget; a click
    // on an occupied corner, or with nothing to move, just toggles the selection.
    if (settings.widgets().contains(corner) || !moving) {
        toggleSelection(corner, state);
        return;
    }
    CornerWidgets widgets = settings.widgets();
    // The move runs setWidgets twice: once with the widget taken from its old corner, then again
    // with it put into the new one.
    widgets.remove(*state.selected());
    settings.setWidgets(widgets);
    widgets.insert(corner, *moving);
    settings.setWidgets(widgets);
    state.setSelected(std::nullopt);
}

void removeCornerWidget(FullScreenCorner corner, FullScreenState& state, FullScreenSettings& settings)
{
    // Removing from an empty corner writes nothing but still clears the selection.
    if (settings.widgets().contains(corner)) {
        CornerWidgets widgets = settings.widgets();
        widgets.remove(corner);
        settings.setWidgets(widgets);
    }
    state.setSelected(std::nullopt);
}

void editorWidgetClicked(FullScreenWidget widget, FullScreenState& state, FullScreenSettings& settings)
{
    const CornerWidgets& placed = settings.widgets();
    // A widget already on screen is never placed twice, and a full map takes no more.
    if (cornerOfWidget(placed, widget) || placed.size() >= cornerCount)
        return;
    const std::optional<FullScreenCorner> selected = state.selected();
    const std::optional<FullScreenCorner> target =
        selected && !placed.contains(*selected) ? selected : firstFreeCorner(placed);
    if (!target)
        return;
    CornerWidgets widgets = placed;
    widgets.insert(*target, widget);
    settings.setWidgets(widgets);
    state.setSelected(std::nullopt);
}

QString editorHint(const FullScreenState& state, const FullScreenSettings& settings)
{
    const CornerWidgets& widgets = settings.widgets();
    if (!state.selected()) {
        return widgets.size() >= cornerCount
            ? QStringLiteral("Every corner has one. Remove one to add another.")
            : QStringLiteral("Click a widget to put it in the first free corner, or pick a corner first.");
    }
    if (const std::optional<FullScreenWidget> moving = selectedWidget(state, widgets))
        return QStringLiteral("Click a free corner to move ") + widgetTitle(*moving) + QStringLiteral(" there.");
    // Here the selected corner is empty, so the next widget click fills it.
    return QStringLiteral("Goes in the ") + cornerTitle(*state.selected()).toLower() + QStringLiteral(" corner.");
}
