/*
 * Presents one widget kind as an editor tile. Its status, enabled state and opacity are worked out
 * from the settings' corner map each time they are read. Every widgetsChanged is re-emitted as
 * changed, so QML rereads those properties. A click goes to editorWidgetClicked, which ignores
 * placed widgets and a full map, the same cases in which enabled is false.
 */
#include "WidgetTilePresenter.h"

#include "presenters/fullscreen/FullScreenSettings.h"
#include "WidgetEditorActions.h"

WidgetTilePresenter::WidgetTilePresenter(FullScreenWidget widget, FullScreenSettings& settings,
                                         FullScreenState& state, QObject* parent)
    : QObject(parent), m_widget(widget), m_settings(settings), m_state(state)
{
    connect(&settings, &FullScreenSettings::widgetsChanged, this, &WidgetTilePresenter::changed);
}

bool WidgetTilePresenter::placed() const { return cornerOfWidget(m_settings.widgets(), m_widget).has_value(); }
bool WidgetTilePresenter::full() const { return m_settings.widgets().size() >= cornerCount; }

QString WidgetTilePresenter::status() const
{
    if (placed())
        return QStringLiteral("On screen");
    // Placed takes precedence over full: a widget on screen reads "On screen" even when every
    // corner is taken.
    return full() ? QStringLiteral("No free corner") : QStringLiteral("Add");
}

bool WidgetTilePresenter::enabled() const { return !placed() && !full(); }

void WidgetTilePresenter::click() { editorWidgetClicked(m_widget, m_state, m_settings); }
