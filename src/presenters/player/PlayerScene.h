#pragma once

#include "look/Appearance.h"
#include "platform/time/Scheduler.h"
#include "platform/process/SystemVersion.h"
// QML reads the presenters through typed properties: their types must be complete.
#include "presenters/player/BackdropPresenter.h"
#include "presenters/player/DialSwitchPresenter.h"
#include "presenters/player/InkBoxPresenter.h"
#include "presenters/player/MiniPlayerPresenter.h"
#include "presenters/player/NowPlayingBarPresenter.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/PlayerShufflePresenter.h"
#include "presenters/player/PlayerVolumePresenter.h"
#include "presenters/player/RollMarkerPresenter.h"
#include "presenters/player/StationCoverPresenter.h"
#include "presenters/player/StationStripPresenter.h"
#include "presenters/player/SwipeDemo.h"
#include "presenters/player/TitleBarPresenter.h"
#include "presenters/player/TransportPresenter.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class MusicVolume;
class PlayerWindowState;
class Radio;
class ReduceMotion;

// What the player asks of its host. The measuring copy of the player gets none.
struct PlayerActions {
    std::function<void()> close;               // put the player away
    std::function<void(bool mini)> setMini;    // the mini form, or the full one
    std::function<void()> fullScreen;          // toggle full screen
    std::function<void(QPointF)> speakerMenu;  // open the speaker menu at a point of the screen
    std::function<void(QPointF)> dialMenu;     // open the dial menu at a point of the screen
};

// One player view's presenters, made together over the same radio and look, and
// the root card's own decisions: its form, shape, border and ink, the pointer
// over it (view state, which a change of form forgets), and the swipe tip's frames.
// The views take it as their `scene`.
class PlayerScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application, or a test, over its radio")
    Q_PROPERTY(TitleBarPresenter* titleBar READ titleBar CONSTANT)
    Q_PROPERTY(StationStripPresenter* strip READ strip CONSTANT)
    Q_PROPERTY(NowPlayingBarPresenter* nowPlaying READ nowPlaying CONSTANT)
    Q_PROPERTY(TransportPresenter* transport READ transport CONSTANT)
    Q_PROPERTY(PlayerShufflePresenter* shuffle READ shuffle CONSTANT)
    Q_PROPERTY(PlayerVolumePresenter* volume READ volume CONSTANT)
    Q_PROPERTY(DialSwitchPresenter* dialSwitch READ dialSwitch CONSTANT)
    Q_PROPERTY(MiniPlayerPresenter* miniPlayer READ miniPlayer CONSTANT)
    Q_PROPERTY(BackdropPresenter* background READ background CONSTANT)
    Q_PROPERTY(InkBoxPresenter* keys READ keys CONSTANT)
    Q_PROPERTY(RollMarkerPresenter* rollMarker READ rollMarker CONSTANT)
    Q_PROPERTY(StationCoverPresenter* covers READ covers CONSTANT)
    Q_PROPERTY(bool mini READ mini NOTIFY miniChanged)
    Q_PROPERTY(double cardWidth READ cardWidth CONSTANT)
    Q_PROPERTY(double padding READ paddingPoints CONSTANT)
    Q_PROPERTY(double outerSpacing READ outerSpacingPoints CONSTANT)
    Q_PROPERTY(double innerSpacing READ innerSpacingPoints CONSTANT)
    Q_PROPERTY(double bottomRowSpacing READ bottomRowSpacingPoints CONSTANT)
    Q_PROPERTY(double bottomRowInset READ bottomRowInsetPoints CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor border READ border NOTIFY lookChanged)
    Q_PROPERTY(double borderWidth READ borderWidth CONSTANT)
    Q_PROPERTY(QColor ink READ ink NOTIFY lookChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(double fingertipsX READ fingertipsX NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsY READ fingertipsY NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsScale READ fingertipsScale NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsOpacity READ fingertipsOpacity NOTIFY fingertipsChanged)
    Q_PROPERTY(bool stripShown READ stripShown WRITE setStripShown NOTIFY stripShownChanged)

public:
    // The full card's width and the spacings of its stacks, in points.
    static constexpr double cardWidthPoints = 350;
    static constexpr double padding = 7;
    static constexpr double outerSpacing = 4;
    static constexpr double innerSpacing = 6;
    static constexpr double bottomRowSpacing = 8;
    static constexpr double bottomRowInset = 2;  // trailing, then bottom
    static constexpr double nowPlayingArtSize = 21;
    // The display's frame rate when it does not say.
    static constexpr double defaultFrameRate = 60;

    // window: the player window's own state (the mini form).
    PlayerScene(Radio& radio, PlayerWindowState& window, SwipeDemo& swipe, MusicVolume& volume, PlayerActions actions = {},
                Appearance& look = Appearance::shared(),
                bool systemHasLiquidGlass = SystemVersion::hasLiquidGlass(), QObject* parent = nullptr);
    ~PlayerScene() override;

    TitleBarPresenter* titleBar() const { return m_titleBar; }
    StationStripPresenter* strip() const { return m_strip; }
    NowPlayingBarPresenter* nowPlaying() const { return m_nowPlaying; }
    TransportPresenter* transport() const { return m_transport; }
    PlayerShufflePresenter* shuffle() const { return m_shuffle; }
    PlayerVolumePresenter* volume() const { return m_volume; }
    DialSwitchPresenter* dialSwitch() const { return m_dialSwitch; }
    MiniPlayerPresenter* miniPlayer() const { return m_mini; }
    BackdropPresenter* background() const { return m_background; }
    InkBoxPresenter* keys() const { return m_keys; }
    RollMarkerPresenter* rollMarker() const { return m_rollMarker; }
    StationCoverPresenter* covers() const { return m_covers; }
    // Where the pointer is over the player, as the views report it.
    PlayerHover* hover() const { return m_hover; }

    bool mini() const;
    double cardWidth() const { return cardWidthPoints; }
    double paddingPoints() const { return padding; }
    double outerSpacingPoints() const { return outerSpacing; }
    double innerSpacingPoints() const { return innerSpacing; }
    double bottomRowSpacingPoints() const { return bottomRowSpacing; }
    double bottomRowInsetPoints() const { return bottomRowInset; }
    bool liquidGlass() const;
    double cornerRadius() const;
    QColor border() const;
    double borderWidth() const;
    QColor ink() const;
    bool reduceMotion() const;

    double fingertipsX() const { return m_fingertipsX; }
    double fingertipsY() const { return m_fingertipsY; }
    double fingertipsScale() const { return m_fingertipsScale; }
    double fingertipsOpacity() const { return m_fingertipsOpacity; }

    // The display's frame rate: what follows the dial, and the swipe tip, draw at
    // most this often. 0, as made: the dial's followers at its every step.
    void setFrameRate(double framesPerSecond);
    // Whether the strip is on screen (its form shown in a shown window), as the view
    // says; the swipe tip's frames run only then. Not until it says so.
    bool stripShown() const { return m_stripShown; }
    void setStripShown(bool shown);

    // The pointer entered or left the full card.
    Q_INVOKABLE void setPlayerHover(bool hover);
    // A frame of the swipe tip while it plays: the strip leans and the fingertips
    // move as the tip's moment now says, in whole steps (SwipeDemo::frame): a
    // moment that shows alike changes nothing. The scene runs them itself while
    // the tip plays and the strip shows: on one repeating timer at the rate its
    // motion needs (at most the display's) while the tip moves, none while it
    // holds still.
    void swipeFrame();
    // The title bar's AirPlay key, clicked at a point of the screen.
    Q_INVOKABLE void openSpeakerMenu(QPointF globalPosition);

Q_SIGNALS:
    void miniChanged();
    void lookChanged();
    void reduceMotionChanged();
    void fingertipsChanged();
    void stripShownChanged();

private:
    void syncSwipeTip();
    // Draws the tip's frame now and asks for the next one when it is due.
    void runSwipeFrames();

    const PlayerWindowState& m_playerWindow;
    SwipeDemo& m_swipe;
    Appearance& m_look;
    PlayerActions m_actions;
    bool m_systemHasLiquidGlass;
    ReduceMotion* m_motion;
    PlayerHover* m_hover;
    TitleBarPresenter* m_titleBar;
    StationStripPresenter* m_strip;
    NowPlayingBarPresenter* m_nowPlaying;
    TransportPresenter* m_transport;
    PlayerShufflePresenter* m_shuffle;
    PlayerVolumePresenter* m_volume;
    DialSwitchPresenter* m_dialSwitch;
    MiniPlayerPresenter* m_mini;
    BackdropPresenter* m_background;
    InkBoxPresenter* m_keys;
    RollMarkerPresenter* m_rollMarker;
    StationCoverPresenter* m_covers;
    double m_fingertipsX = 0;
    double m_fingertipsY = 0;
    double m_fingertipsScale = 1;
    double m_fingertipsOpacity = 0;
    double m_frameRate = 0;
    bool m_stripShown = false;
    TimerId m_swipeFrame = 0;
    // m_swipeFrame repeats: the tip moves.
    bool m_swipeTicking = false;
    SwipeDemo::Frame m_swipeShown;
};
