#pragma once

#include "presenters/player/SwipeDemo.h"

#include "platform/time/Scheduler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class DialMotion;
class ReduceMotion;
class StationStripPresenter;

// The swipe tip as the player's strip plays it: the strip leans and the two
// fingertips move as the tip's moment says, frame by frame while the tip plays
// and the strip is on screen. The player scene's `swipeTip`.
class SwipeTipFrames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's scene")
    Q_PROPERTY(double fingertipsX READ fingertipsX NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsY READ fingertipsY NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsScale READ fingertipsScale NOTIFY fingertipsChanged)
    Q_PROPERTY(double fingertipsOpacity READ fingertipsOpacity NOTIFY fingertipsChanged)
    Q_PROPERTY(bool stripShown READ stripShown WRITE setStripShown NOTIFY stripShownChanged)

public:
    // The display's frame rate when it does not say.
    static constexpr double defaultFrameRate = 60;

    // The strip plays the tip while it is wanted, not resting, and motion is not
    // reduced; a tap on a side cover, or stepping the dial, counts as having
    // learned it, and scrolling rests it.
    SwipeTipFrames(StationStripPresenter& strip, SwipeDemo& swipe, DialMotion& dial, const ReduceMotion& motion,
                   QObject* parent = nullptr);
    ~SwipeTipFrames() override;

    double fingertipsX() const { return m_fingertipsX; }
    double fingertipsY() const { return m_fingertipsY; }
    double fingertipsScale() const { return m_fingertipsScale; }
    double fingertipsOpacity() const { return m_fingertipsOpacity; }

    // The display's frame rate, which the frames never exceed; 0 for the default.
    void setFrameRate(double framesPerSecond) { m_frameRate = framesPerSecond; }
    // Whether the strip is on screen (its form shown in a shown window), as the view
    // says; the frames run only then. Not until it says so.
    bool stripShown() const { return m_stripShown; }
    void setStripShown(bool shown);

    // A frame of the tip while it plays: the strip leans and the fingertips move as
    // the tip's moment now says, in whole steps (SwipeDemo::frame): a moment that
    // shows alike changes nothing. Run by itself while the tip plays and the strip
    // shows: on one repeating timer at the rate its motion needs (at most the
    // display's) while the tip moves, none while it holds still.
    void swipeFrame();
    // Tells the strip whether the tip is wanted, resting and whether motion is reduced.
    void sync();

Q_SIGNALS:
    void fingertipsChanged();
    void stripShownChanged();

private:
    // Draws the tip's frame now and asks for the next one when it is due.
    void runFrames();

    StationStripPresenter& m_strip;
    SwipeDemo& m_swipe;
    const ReduceMotion& m_motion;
    double m_fingertipsX = 0;
    double m_fingertipsY = 0;
    double m_fingertipsScale = 1;
    double m_fingertipsOpacity = 0;
    double m_frameRate = 0;
    bool m_stripShown = false;
    TimerId m_frame = 0;
    // m_frame repeats: the tip moves.
    bool m_ticking = false;
    SwipeDemo::Frame m_shown;
};
