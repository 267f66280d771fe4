/*
 * Presents the lineup's shuffle switch to QML as one title-bar key. Its on state, help text,
 * colour, dot and accessible value follow the lineup's shuffle flag, and whether it is shown
 * follows the player hover. The constructor routes shuffle, hover and appearance changes into the
 * single changed signal, so QML re-reads every notifying property at once. toggle writes back
 * through the lineup, and the lineup's shuffleChanged then refreshes the key.
 */
#include "presenters/player/PlayerShufflePresenter.h"

#include "look/ThemePalette.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/TitleBarPresenter.h"
#include "radio/Lineup.h"

PlayerShufflePresenter::PlayerShufflePresenter(Lineup& lineup, PlayerHover& hover, Appearance& look,
                                               QObject* parent)
    : QObject(parent), m_lineup(lineup), m_hover(hover), m_look(look)
{
    const auto update = [this] { Q_EMIT changed(); };
    connect(&m_lineup, &Lineup::shuffleChanged, this, update);
    connect(&hover, &PlayerHover::playerChanged, this, update);
    connect(&look, &Appearance::changed, this, update);
}

QString PlayerShufflePresenter::helpText(bool on)
{
    return on ? QStringLiteral("Shuffle is on: stations play their songs mixed up")
              : QStringLiteral("Shuffle: stations play their songs mixed up");
}

QString PlayerShufflePresenter::accessibleValueText(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

bool PlayerShufflePresenter::on() const { return m_lineup.shuffle(); }
bool PlayerShufflePresenter::shown() const { return m_hover.player(); }
double PlayerShufflePresenter::size() { return TitleBarLook::iconSize; }
double PlayerShufflePresenter::symbolSize() { return TitleBarLook::iconSymbolSize; }
QSizeF PlayerShufflePresenter::hitPadding() { return TitleBarLook::hitSize(TitleBarLook::titleIconPadding()); }

QColor PlayerShufflePresenter::colour() const
{
    // While shuffle is on, the key takes the dot's accent colour; while it is off, it takes the
    // theme's plain ink.
    return on() ? dotColour() : Palette::themeInk(m_look);
}

QColor PlayerShufflePresenter::dotColour() const
{
    return Palette::themeAccent(Palette::customAccent(m_look).color(), m_look);
}

void PlayerShufflePresenter::toggle() { m_lineup.setShuffle(!on()); }
