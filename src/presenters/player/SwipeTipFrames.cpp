/*
 * Runs the swipe tip's animation on the station strip. It connects dial gestures to SwipeDemo and
 * copies the demo's wanted and resting state into the strip. While the strip says the tip plays
 * and the strip is shown, it samples the demo's moment to set the strip's lean and the fingertips.
 * Between moves it schedules one wake-up. While things move, it runs one repeating tick capped at
 * the tip's frame rate.
 */
#include "SwipeTipFrames.h"

#include "platform/screen/ReduceMotion.h"
#include "platform/time/Clock.h"
#include "presenters/player/StationStripPresenter.h"
#include "radio/DialMotion.h"

#include <algorithm>

SwipeTipFrames::SwipeTipFrames(StationStripPresenter& strip, SwipeDemo& swipe, DialMotion& dial,
                               const ReduceMotion& motion, QObject* parent)
    : QObject(parent)
    , m_strip(strip)
    , m_swipe(swipe)
    , m_motion(motion)
{
    m_strip.setOnLearned([this] { m_swipe.learned(); });
    // Stepping or swiping the dial is what the tip teaches; scrolling rests it.
    connect(&dial, &DialMotion::userSteered, &swipe, &SwipeDemo::learned);
    connect(&dial, &DialMotion::userScrolled, &swipe, &SwipeDemo::rest);
    connect(&swipe, &SwipeDemo::wantedChanged, this, &SwipeTipFrames::sync);
    connect(&swipe, &SwipeDemo::restingChanged, this, &SwipeTipFrames::sync);
    // When the tip stops, the lean and the fingertip opacity are reset so nothing stays frozen
    // mid-swipe. runFrames then cancels the timer.
    connect(&m_strip, &StationStripPresenter::swipeTipPlaysChanged, this, [this] {
        if (!m_strip.swipeTipPlays()) {
            m_strip.setLean(0);
            m_fingertipsOpacity = 0;
            Q_EMIT fingertipsChanged();
        }
        runFrames();
    });
    // A replay starts the loop again from its beginning.
    connect(&swipe, &SwipeDemo::startedAtChanged, this, &SwipeTipFrames::runFrames);
    // Pushes the starting state, because the signals above report only later changes.
    sync();
}

SwipeTipFrames::~SwipeTipFrames()
{
    Scheduler::shared().cancel(m_frame);
}

void SwipeTipFrames::setStripShown(bool shown)
{
    if (shown == m_stripShown)
        return;
    m_stripShown = shown;
    Q_EMIT stripShownChanged();
    runFrames();
}

void SwipeTipFrames::runFrames()
{
    const auto stop = [this] {
        Scheduler::shared().cancel(m_frame);
        m_frame = 0;
        m_ticking = false;
    };
    if (!m_strip.swipeTipPlays() || !m_stripShown) {
        stop();
        return;
    }
    swipeFrame();
    const EpochSeconds now = Clock::shared().now();
    const EpochSeconds still = m_swipe.stillUntil(now);
    // For example, at loop time 0.2 s stillUntil returns the loop start plus 0.6, so a single
    // timer fires 0.4 s later.
    if (still > now) {
        // Nothing moves until then: one wake-up when it does.
        stop();
        m_frame = Scheduler::shared().after(still - now, this, [this] {
            m_frame = 0;
            runFrames();
        });
        return;
    }
    // It moves: one timer ticks at the tip's rate until it holds still again.
    if (m_ticking)
        return;
    stop();
    // Uses the slower of the tip's 15 fps and the display rate, or defaultFrameRate when none is
    // set. With a 60 fps display the period is 1/15 ≈ 0.067 s.
    const double period = 1 / std::min(SwipeDemo::frameRate, m_frameRate > 0 ? m_frameRate : defaultFrameRate);
    m_ticking = true;
    m_frame = Scheduler::shared().every(period, this, [this] { runFrames(); });
}

void SwipeTipFrames::sync()
{
    // With Reduce Motion on, the strip stays still.
    m_strip.setStill(m_motion.enabled());
    m_strip.setSwipeTipWanted(m_swipe.wanted());
    m_strip.setSwipeTipResting(m_swipe.resting());
}

void SwipeTipFrames::swipeFrame()
{
    if (!m_strip.swipeTipPlays())
        return;
    const SwipeDemo::Moment moment = m_swipe.moment(Clock::shared().now());
    // The lean is rounded to whole points of the first cover step. Passing m_shown back lets
    // lifted fingertips keep their last place.
    m_shown = SwipeDemo::frame(moment, SwipeDemo::naturalScrolling(), StripCovers::coverOffset(1), m_shown);
    m_strip.setLean(m_shown.lean);
    const SwipeDemo::Fingertips& tips = m_shown.tips;
    // Frames that change only the lean emit no fingertip update.
    if (tips.x == m_fingertipsX && tips.y == m_fingertipsY && tips.scale == m_fingertipsScale
        && tips.opacity == m_fingertipsOpacity)
        return;
    m_fingertipsX = tips.x;
    m_fingertipsY = tips.y;
    m_fingertipsScale = tips.scale;
    m_fingertipsOpacity = tips.opacity;
    Q_EMIT fingertipsChanged();
}
