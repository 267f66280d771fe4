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
#include "presenters/player/PlayerCardLook.h"
#include "presenters/player/PlayerHover.h"
#include "presenters/player/PlayerShufflePresenter.h"
#include "presenters/player/PlayerVolumePresenter.h"
#include "presenters/player/RollMarkerPresenter.h"
#include "presenters/player/StationCoverPresenter.h"
#include "presenters/player/StationStripPresenter.h"
#include "presenters/player/SwipeTipFrames.h"
#include "presenters/player/TitleBarPresenter.h"
#include "presenters/player/TransportPresenter.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class MusicVolume;
class PlayerWindowState;
class Radio;
class ReduceMotion;
class SwipeDemo;

// What the player asks of its host. The measuring copy of the player gets none.
struct PlayerActions {
    std::function<void()> close;               // put the player away
    std::function<void(bool mini)> setMini;    // the mini form, or the full one
    std::function<void()> fullScreen;          // toggle full screen
    std::function<void(QPointF)> speakerMenu;  // open the speaker menu at a point of the screen
    std::function<void(QPointF)> dialMenu;     // open the dial menu at a point of the screen
};

// One player view's presenters, made together over the same radio and look, and
// the root card's own decisions: its form and sizes, and the pointer over it (view
// state, which a change of form forgets). The card's shape, border and ink (card)
// and the swipe tip's frames (swipeTip) are parts of their own.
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
    Q_PROPERTY(bool miniFormMade READ miniFormMade NOTIFY formsMadeChanged)
    Q_PROPERTY(bool fullFormMade READ fullFormMade NOTIFY formsMadeChanged)
    Q_PROPERTY(double cardWidth READ cardWidth CONSTANT)
    Q_PROPERTY(double padding READ paddingPoints CONSTANT)
    Q_PROPERTY(double outerSpacing READ outerSpacingPoints CONSTANT)
    Q_PROPERTY(double innerSpacing READ innerSpacingPoints CONSTANT)
    Q_PROPERTY(double bottomRowSpacing READ bottomRowSpacingPoints CONSTANT)
    Q_PROPERTY(double bottomRowInset READ bottomRowInsetPoints CONSTANT)
    Q_PROPERTY(PlayerCardLook* card READ card CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(SwipeTipFrames* swipeTip READ swipeTip CONSTANT)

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
    static constexpr double defaultFrameRate = SwipeTipFrames::defaultFrameRate;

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
    PlayerCardLook* card() const { return m_card; }
    SwipeTipFrames* swipeTip() const { return m_swipeTip; }
    // Where the pointer is over the player, as the views report it.
    PlayerHover* hover() const { return m_hover; }

    bool mini() const;
    // Whether the view makes each form: both, as made; while the form not on show is
    // held back, only the one that shows (and one shown once stays made).
    bool miniFormMade() const { return !m_hiddenFormHeld || m_miniShown; }
    bool fullFormMade() const { return !m_hiddenFormHeld || m_fullShown; }
    // Holds the form not on show back (the launch: it is not in the first frame), or
    // lets it be made; let go, it is never held again.
    void setHiddenFormHeld(bool held);
    double cardWidth() const { return cardWidthPoints; }
    double paddingPoints() const { return padding; }
    double outerSpacingPoints() const { return outerSpacing; }
    double innerSpacingPoints() const { return innerSpacing; }
    double bottomRowSpacingPoints() const { return bottomRowSpacing; }
    double bottomRowInsetPoints() const { return bottomRowInset; }
    bool reduceMotion() const;

    // The display's frame rate: what follows the dial, and the swipe tip, draw at
    // most this often. 0, as made: the dial's followers at its every step.
    void setFrameRate(double framesPerSecond);

    // The pointer entered or left the full card.
    Q_INVOKABLE void setPlayerHover(bool hover);
    // The title bar's AirPlay key, clicked at a point of the screen.
    Q_INVOKABLE void openSpeakerMenu(QPointF globalPosition);

Q_SIGNALS:
    void miniChanged();
    void formsMadeChanged();
    void reduceMotionChanged();

private:
    const PlayerWindowState& m_playerWindow;
    PlayerActions m_actions;
    bool m_hiddenFormHeld = false;
    bool m_miniShown = false;
    bool m_fullShown = false;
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
    PlayerCardLook* m_card;
    SwipeTipFrames* m_swipeTip;
};
