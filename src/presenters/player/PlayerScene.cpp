/*
 * Builds one player view's presenters over a single radio and look, and routes the title bar's
 * requests to the host's optional actions. It also tracks which of the mini and full forms the
 * view should make. Only the current form starts out shown; a form switch marks the new one shown,
 * and releasing the hold marks both. The PlayerHover is shared by several presenters and is
 * cleared on every form change.
 */
#include "PlayerScene.h"

#include "platform/screen/ReduceMotion.h"
#include "presenters/panel/PlayerWindowState.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"

#include <cmath>

// Members are initialised in declaration order, so m_hover exists before the title bar, m_volume
// before the dial switch, and m_strip before the swipe tip that take them by reference.
PlayerScene::PlayerScene(Radio& radio, PlayerWindowState& window, SwipeDemo& swipe, MusicVolume& volume, PlayerActions actions,
                         Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_playerWindow(window)
    , m_actions(std::move(actions))
    , m_motion(new ReduceMotion(nullptr, this))
    , m_hover(new PlayerHover(this))
    , m_titleBar(new TitleBarPresenter(radio.speakers(), radio.dialMotion(), *m_hover, look, this))
    , m_strip(new StationStripPresenter(radio.lineup(), radio.tuner(), radio.dialMotion(), radio.stationArt(), look,
                                        this))
    , m_nowPlaying(new NowPlayingBarPresenter(radio.lineup(), radio.tuner(), radio.dialMotion(), radio.stationArt(),
                                              window, swipe, look, nowPlayingArtSize, this))
    , m_transport(new TransportPresenter(radio.tuner(), look, this))
    , m_shuffle(new PlayerShufflePresenter(radio.lineup(), *m_hover, look, this))
    , m_volume(new PlayerVolumePresenter(*m_hover, volume, look, TitleBarLook::volumeTrack, TitleBarLook::volumeGap,
                                         this))
    , m_dialSwitch(new DialSwitchPresenter(
          radio.stationList(), *m_hover, *m_volume,
          [this](QPointF at) {
              // Any host action may be empty, as in the measuring copy, so every call is guarded.
              if (m_actions.dialMenu)
                  m_actions.dialMenu(at);
          },
          look, this))
    , m_mini(new MiniPlayerPresenter(
          radio.lineup(), radio.tuner(), radio.dialMotion(), *m_hover,
          [this](bool mini) {
              if (m_actions.setMini)
                  m_actions.setMini(mini);
          },
          look, systemHasLiquidGlass, this))
    , m_background(new BackdropPresenter(look, systemHasLiquidGlass, this))
    , m_keys(new InkBoxPresenter(look, systemHasLiquidGlass, this))
    , m_rollMarker(new RollMarkerPresenter(radio.dialMotion(), this))
    , m_covers(new StationCoverPresenter(radio.lineup(), look, this))
    , m_card(new PlayerCardLook(look, systemHasLiquidGlass, this))
    , m_swipeTip(new SwipeTipFrames(*m_strip, swipe, radio.dialMotion(), *m_motion, this))
{
    // The bar's constructor takes no glass flag, so the flag is set here after construction.
    m_nowPlaying->setSystemHasLiquidGlass(systemHasLiquidGlass);
    // The form that goes took its hover handlers with it: the pointer is over
    // nothing until the new form's parts report it (before the views switch form).
    connect(&m_playerWindow, &PlayerWindowState::miniChanged, m_hover, &PlayerHover::forget);
    // The form that comes is made before the view hears of the change, so that it
    // never finds no form to show.
    m_miniShown = mini();
    m_fullShown = !mini();
    connect(&m_playerWindow, &PlayerWindowState::miniChanged, this, [this] {
        // mini() already reports the new form here; if that form was shown before, nothing
        // changes.
        bool& shown = mini() ? m_miniShown : m_fullShown;
        if (shown)
            return;
        shown = true;
        // Without the hold both forms are already made, so the made properties cannot change and
        // no signal is needed.
        if (m_hiddenFormHeld)
            Q_EMIT formsMadeChanged();
    });
    connect(&m_playerWindow, &PlayerWindowState::miniChanged, this, &PlayerScene::miniChanged);
    connect(m_titleBar, &TitleBarPresenter::closeRequested, this, [this] {
        if (m_actions.close)
            m_actions.close();
    });
    connect(m_titleBar, &TitleBarPresenter::miniRequested, this, [this](bool mini) {
        if (m_actions.setMini)
            m_actions.setMini(mini);
    });
    connect(m_titleBar, &TitleBarPresenter::fullScreenRequested, this, [this] {
        if (m_actions.fullScreen)
            m_actions.fullScreen();
    });

    // The swipe tip resyncs before QML hears reduceMotionChanged, so bindings read frames that
    // already match the setting.
    connect(m_motion, &ReduceMotion::changed, this, [this] {
        m_swipeTip->sync();
        Q_EMIT reduceMotionChanged();
    });
}

PlayerScene::~PlayerScene() = default;

void PlayerScene::setFrameRate(double framesPerSecond)
{
    // A NaN, infinite, zero or negative rate, such as -30, becomes 0, the as-made value that lets
    // the dial's followers run at every step.
    const double rate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0;
    m_strip->setFrameRate(rate);
    m_mini->setFrameRate(rate);
    m_swipeTip->setFrameRate(rate);
}

bool PlayerScene::mini() const { return m_playerWindow.mini(); }

void PlayerScene::setHiddenFormHeld(bool held)
{
    // Holding is refused once both forms are shown, which is why a released hold is never taken
    // again.
    if (held == m_hiddenFormHeld || (held && m_miniShown && m_fullShown))
        return;
    // Release marks both forms made for good.
    if (!held)
        m_miniShown = m_fullShown = true;
    m_hiddenFormHeld = held;
    Q_EMIT formsMadeChanged();
}

bool PlayerScene::reduceMotion() const { return m_motion->enabled(); }

void PlayerScene::setPlayerHover(bool hover)
{
    m_hover->setPlayer(hover);
}

void PlayerScene::openSpeakerMenu(QPointF globalPosition)
{
    // Does nothing when the host gave no speaker menu.
    if (m_actions.speakerMenu)
        m_actions.speakerMenu(globalPosition);
}
