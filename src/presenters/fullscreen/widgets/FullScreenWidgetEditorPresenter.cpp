/*
 * Backs the full-screen widget editor. The constructor makes one tile presenter per entry of
 * allWidgets, passing this object as their parent, and routes three outside signals into the one
 * changed signal. The count, hint and accent properties all re-read on that signal. tileList wraps
 * the same fixed tiles for QML, and done only clears the editing flag on the shared state.
 */
#include "FullScreenWidgetEditorPresenter.h"

#include "presenters/fullscreen/FullScreenLook.h"
#include "presenters/fullscreen/FullScreenSettings.h"
#include "presenters/fullscreen/FullScreenState.h"
#include "WidgetEditorActions.h"

FullScreenWidgetEditorPresenter::FullScreenWidgetEditorPresenter(FullScreenSettings& settings,
                                                                 FullScreenState& state, Appearance& look,
                                                                 QObject* parent)
    : QObject(parent), m_settings(settings), m_state(state), m_look(look)
{
    // The tiles are made once, in allWidgets order; tiles is CONSTANT for QML, so this list must
    // not change later.
    for (FullScreenWidget widget : allWidgets)
        m_tiles << new WidgetTilePresenter(widget, settings, state, this);
    // Widget choice, selection and appearance each touch the header, hint or accent, so all three
    // feed the single changed signal those properties notify on.
    connect(&settings, &FullScreenSettings::widgetsChanged, this, &FullScreenWidgetEditorPresenter::changed);
    connect(&state, &FullScreenState::selectedChanged, this, &FullScreenWidgetEditorPresenter::changed);
    connect(&look, &Appearance::changed, this, &FullScreenWidgetEditorPresenter::changed);
}

QString FullScreenWidgetEditorPresenter::count() const
{
    // With two widgets placed and a cornerCount of 4, this reads "2 of 4".
    return QStringLiteral("%1 of %2").arg(m_settings.widgets().size()).arg(cornerCount);
}

QString FullScreenWidgetEditorPresenter::hint() const { return editorHint(m_state, m_settings); }

QVariantList FullScreenWidgetEditorPresenter::tileList() const
{
    QVariantList list;
    for (WidgetTilePresenter* tile : m_tiles)
        list << QVariant::fromValue(tile);
    return list;
}

QColor FullScreenWidgetEditorPresenter::accent() const { return fullScreenAccent(m_look).color(); }
QColor FullScreenWidgetEditorPresenter::ink() { return fullScreenInk().color(); }
// Alpha 0.55 × 255 = 140.25, rounded to 140.
QColor FullScreenWidgetEditorPresenter::panelTint() { return QColor(28, 24, 40, qRound(0.55 * 255)); }
QColor FullScreenWidgetEditorPresenter::material() { return fullScreenGlassMaterial(); }
QColor FullScreenWidgetEditorPresenter::panelShadow() { return QColor::fromRgbF(0, 0, 0, 0.45f); }

void FullScreenWidgetEditorPresenter::done() { m_state.setEditing(false); }
