/*
 * Backs full screen's control bar for QML. It reads FullScreenState, Tuner, Lineup and Appearance,
 * and forwards clicks to DialMotion, Tuner, Lineup and the state. The constructor relays each
 * source's change signals to the presenter's own notify signals, so bindings re-read the derived
 * properties. The switcher and volume control are children of the presenter, and the volume
 * control reads k through a callback.
 */
#include "FullScreenBarPresenter.h"

#include "FullScreenLook.h"
#include "FullScreenState.h"

#include "presenters/player/BackdropPresenter.h"
#include "presenters/player/PlayerShufflePresenter.h"
#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/Tuner.h"


#include <cmath>

// The volume control's callback reads m_k each time it is called, so it follows later setK calls
// instead of the value at construction.
FullScreenBarPresenter::FullScreenBarPresenter(Lineup& lineup, Tuner& tuner, DialMotion& dial, StationList& stationList,
                                               FullScreenState& state, MusicVolume& volume, Appearance& look,
                                               QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_state(state)
    , m_look(look)
    , m_switcher(new FullScreenDialSwitcher(stationList, state, this))
    , m_volumeControl(new FullScreenVolumeControl(volume, state, [this] { return m_k; }, this))
{
    // Both state changes feed activeChanged, which also notifies fadeMilliseconds, since it
    // depends on editing.
    connect(&m_state, &FullScreenState::controlsShownChanged, this, &FullScreenBarPresenter::activeChanged);
    connect(&m_state, &FullScreenState::editingChanged, this, &FullScreenBarPresenter::activeChanged);
    // isOnChanged covers playSymbol and playHelp, and shuffleChanged covers shuffle and
    // shuffleHelp, through one signal.
    connect(&m_tuner, &Tuner::isOnChanged, this, &FullScreenBarPresenter::radioChanged);
    connect(&m_lineup, &Lineup::shuffleChanged, this, &FullScreenBarPresenter::radioChanged);
    connect(&m_look, &Appearance::changed, this, &FullScreenBarPresenter::lookChanged);
}

void FullScreenBarPresenter::setK(double k)
{
    if (m_k == k)
        return;
    m_k = k;
    Q_EMIT kChanged();
}

bool FullScreenBarPresenter::active() const
{
    return m_state.controlsShown() && !m_state.editing();
}

int FullScreenBarPresenter::fadeMilliseconds() const
{
    // Editing gives 0.2 s, rounded to 200 ms; otherwise 0.6 s gives 600 ms.
    return int(std::lround((m_state.editing() ? editingSeconds : shownSeconds) * 1000));
}

QString FullScreenBarPresenter::playSymbol() const
{
    return m_tuner.isOn() ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
}

QString FullScreenBarPresenter::playHelp() const
{
    return m_tuner.isOn() ? QStringLiteral("Stop (Space)") : QStringLiteral("Play (Space)");
}

bool FullScreenBarPresenter::shuffle() const
{
    return m_lineup.shuffle();
}

QString FullScreenBarPresenter::shuffleHelp() const
{
    return PlayerShufflePresenter::helpText(m_lineup.shuffle());
}

QColor FullScreenBarPresenter::accent() const
{
    return fullScreenAccent(m_look).color();
}

QColor FullScreenBarPresenter::ink()
{
    return fullScreenInk().color();
}

QColor FullScreenBarPresenter::glassMaterial()
{
    return fullScreenGlassMaterial();
}

QColor FullScreenBarPresenter::exitGreen()
{
    return RGB::fromHex("28C840").color();
}

bool FullScreenBarPresenter::inCircle(double x, double y, double side)
{
    const double r = side / 2;
    // The distance is measured from the centre (r, r). For side 40 and point (5, 5), the distance
    // is about 21.2, which is more than 20, so the corner is outside. A side of zero or less
    // contains nothing.
    return side > 0 && std::hypot(x - r, y - r) <= r;
}

void FullScreenBarPresenter::editWidgets()
{
    m_state.setEditing(true);
}

void FullScreenBarPresenter::previousStation()
{
    // One station back through the dial's motion, not by setting the lineup's focus directly.
    m_dial.stepDial(-1);
}

void FullScreenBarPresenter::playStop()
{
    m_tuner.togglePower();
}

void FullScreenBarPresenter::nextStation()
{
    m_dial.stepDial(1);
}

void FullScreenBarPresenter::toggleShuffle()
{
    m_lineup.setShuffle(!m_lineup.shuffle());
    // The shuffle is flipped first; then the state is asked to show the controls.
    m_state.showControls();
}
