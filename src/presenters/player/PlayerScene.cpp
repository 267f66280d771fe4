#include "PlayerScene.h"

#include "SwipeDemo.h"

#include "look/ThemePalette.h"
#include "platform/time/Clock.h"
#include "platform/screen/ReduceMotion.h"
#include "presenters/panel/PlayerWindowState.h"
#include "radio/DialMotion.h"
#include "radio/Radio.h"

#include <algorithm>
#include <cmath>

PlayerScene::PlayerScene(Radio& radio, PlayerWindowState& window, SwipeDemo& swipe, MusicVolume& volume, PlayerActions actions,
                         Appearance& look, bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_playerWindow(window)
    , m_swipe(swipe)
    , m_look(look)
    , m_actions(std::move(actions))
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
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
{
    m_nowPlaying->setSystemHasLiquidGlass(systemHasLiquidGlass);
    // The form that goes took its hover handlers with it: the pointer is over
    // nothing until the new form's parts report it (before the views switch form).
    connect(&m_playerWindow, &PlayerWindowState::miniChanged, m_hover, &PlayerHover::forget);
    connect(&m_playerWindow, &PlayerWindowState::miniChanged, this, &PlayerScene::miniChanged);
    connect(&look, &Appearance::changed, this, &PlayerScene::lookChanged);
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

    // The swipe tip: the strip plays it while the tip is wanted, not resting, and
    // motion is not reduced; a tap on a side cover counts as having learned it.
    m_strip->setOnLearned([this] { m_swipe.learned(); });
    // Stepping or swiping the dial is what the tip teaches; scrolling rests it.
    connect(&radio.dialMotion(), &DialMotion::userSteered, &swipe, &SwipeDemo::learned);
    connect(&radio.dialMotion(), &DialMotion::userScrolled, &swipe, &SwipeDemo::rest);
    connect(&swipe, &SwipeDemo::wantedChanged, this, &PlayerScene::syncSwipeTip);
    connect(&swipe, &SwipeDemo::restingChanged, this, &PlayerScene::syncSwipeTip);
    connect(m_motion, &ReduceMotion::changed, this, [this] {
        syncSwipeTip();
        Q_EMIT reduceMotionChanged();
    });
    connect(m_strip, &StationStripPresenter::swipeTipPlaysChanged, this, [this] {
        if (!m_strip->swipeTipPlays()) {
            m_strip->setLean(0);
            m_fingertipsOpacity = 0;
            Q_EMIT fingertipsChanged();
        }
        runSwipeFrames();
    });
    // A replay starts the loop again from its beginning.
    connect(&swipe, &SwipeDemo::startedAtChanged, this, &PlayerScene::runSwipeFrames);
    syncSwipeTip();
}

PlayerScene::~PlayerScene()
{
    Scheduler::shared().cancel(m_swipeFrame);
}

void PlayerScene::setFrameRate(double framesPerSecond)
{
    m_frameRate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0;
    m_strip->setFrameRate(m_frameRate);
    m_mini->setFrameRate(m_frameRate);
}

void PlayerScene::setStripShown(bool shown)
{
    if (shown == m_stripShown)
        return;
    m_stripShown = shown;
    Q_EMIT stripShownChanged();
    runSwipeFrames();
}

void PlayerScene::runSwipeFrames()
{
    const auto stop = [this] {
        Scheduler::shared().cancel(m_swipeFrame);
        m_swipeFrame = 0;
        m_swipeTicking = false;
    };
    if (!m_strip->swipeTipPlays() || !m_stripShown) {
        stop();
        return;
    }
    swipeFrame();
    const EpochSeconds now = Clock::shared().now();
    const EpochSeconds still = m_swipe.stillUntil(now);
    if (still > now) {
        // Nothing moves until then: one wake-up when it does.
        stop();
        m_swipeFrame = Scheduler::shared().after(still - now, this, [this] {
            m_swipeFrame = 0;
            runSwipeFrames();
        });
        return;
    }
    // It moves: one timer ticks at the tip's rate until it holds still again.
    if (m_swipeTicking)
        return;
    stop();
    const double period = 1 / std::min(SwipeDemo::frameRate, m_frameRate > 0 ? m_frameRate : defaultFrameRate);
    m_swipeTicking = true;
    m_swipeFrame = Scheduler::shared().every(period, this, [this] { runSwipeFrames(); });
}

void PlayerScene::syncSwipeTip()
{
    m_strip->setStill(m_motion->enabled());
    m_strip->setSwipeTipWanted(m_swipe.wanted());
    m_strip->setSwipeTipResting(m_swipe.resting());
}

bool PlayerScene::mini() const { return m_playerWindow.mini(); }

bool PlayerScene::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass);
}

double PlayerScene::cornerRadius() const { return Backdrop::cardCornerRadius(liquidGlass()); }
QColor PlayerScene::border() const { return Backdrop::cardBorder(m_look, liquidGlass()); }
double PlayerScene::borderWidth() const { return Backdrop::cardBorderWidth; }
QColor PlayerScene::ink() const { return Palette::themeInk(m_look); }
bool PlayerScene::reduceMotion() const { return m_motion->enabled(); }

void PlayerScene::setPlayerHover(bool hover)
{
    m_hover->setPlayer(hover);
}

void PlayerScene::swipeFrame()
{
    if (!m_strip->swipeTipPlays())
        return;
    const SwipeDemo::Moment moment = m_swipe.moment(Clock::shared().now());
    m_swipeShown = SwipeDemo::frame(moment, SwipeDemo::naturalScrolling(), StripCovers::coverOffset(1),
                                    m_swipeShown);
    m_strip->setLean(m_swipeShown.lean);
    const SwipeDemo::Fingertips& tips = m_swipeShown.tips;
    if (tips.x == m_fingertipsX && tips.y == m_fingertipsY && tips.scale == m_fingertipsScale
        && tips.opacity == m_fingertipsOpacity)
        return;
    m_fingertipsX = tips.x;
    m_fingertipsY = tips.y;
    m_fingertipsScale = tips.scale;
    m_fingertipsOpacity = tips.opacity;
    Q_EMIT fingertipsChanged();
}

void PlayerScene::openSpeakerMenu(QPointF globalPosition)
{
    if (m_actions.speakerMenu)
        m_actions.speakerMenu(globalPosition);
}
