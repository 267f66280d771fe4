/*
 * Presents the mini player from the lineup, tuner and dial motion, and owns its expand dot, song
 * lines and frame pacer, all parented to it. Dial position changes go through the pacer, so the
 * covers are recomputed at most once per display frame; a new station list skips pacing. The
 * pacer's update, `coversMoved`, emits `coversChanged` while shown or marks the covers stale while
 * hidden, and `setShown` flushes that mark and switches the song's following.
 */
#include "MiniPlayerPresenter.h"

#include "presenters/player/BackdropPresenter.h"
#include "presenters/player/FramePacer.h"

#include "look/ThemePalette.h"
#include "radio/DialMotion.h"

#include <QVariantMap>

#include <cmath>
#include <utility>

MiniPlayerPresenter::MiniPlayerPresenter(const Lineup& lineup, const Tuner& tuner, const DialMotion& dial,
                                         PlayerHover& hover, std::function<void(bool)> setMini, Appearance& look,
                                         bool systemHasLiquidGlass, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_look(look)
    , m_systemHasLiquidGlass(systemHasLiquidGlass)
    , m_expandDot(new MiniPlayerExpandDot(
          hover,
          [setMini = std::move(setMini)] {
              // The dot only ever asks for the full player; an empty `setMini` leaves its click
              // doing nothing.
              if (setMini)
                  setMini(false);
          },
          look, this))
    , m_song(new MiniPlayerSong(lineup, tuner, this))
    , m_frames(new FramePacer([this] { coversMoved(); }, this))
{
    connect(&m_tuner, &Tuner::isLiveChanged, this, &MiniPlayerPresenter::showsOnAirDotChanged);
    connect(&m_lineup, &Lineup::focusedStationChanged, this, &MiniPlayerPresenter::helpTextChanged);
    // Dial steps are paced: requests within one frame period collapse into one `coversMoved` with
    // the latest positions.
    connect(&m_dial, &DialMotion::posChanged, m_frames, &FramePacer::request);
    // A new station list bypasses pacing: `runNow` drops any waiting frame and recomputes at once.
    connect(&m_lineup, &Lineup::stationsChanged, m_frames, &FramePacer::runNow);
    connect(&m_look, &Appearance::changed, this, &MiniPlayerPresenter::lookChanged);
}

void MiniPlayerPresenter::setFrameRate(double framesPerSecond)
{
    // Until this is called the rate is 0 and each position change recomputes the covers at once.
    m_frames->setRate(framesPerSecond);
}

void MiniPlayerPresenter::coversMoved()
{
    // Hidden, the card reads its covers when it shows again.
    if (m_shown)
        Q_EMIT coversChanged();
    else
        m_coversStale = true;
}

void MiniPlayerPresenter::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // `std::exchange` reads and clears the stale flag together: covers that moved while hidden
    // emit one `coversChanged` on showing, and unmoved ones emit none.
    if (shown && std::exchange(m_coversStale, false))
        Q_EMIT coversChanged();
    // The song is followed only while the card is shown.
    m_song->setFollowing(shown);
    Q_EMIT shownChanged();
}

std::optional<double> MiniPlayerPresenter::coverShift(double dialOffset, double side)
{
    // With side 96, an offset of -1 shifts (96 + 8) × -1 = -104 points; 1.5 or beyond, or NaN,
    // gives none.
    if (!(std::abs(dialOffset) < coverReach))
        return std::nullopt;
    return (side + coverGap) * dialOffset;
}

double MiniPlayerPresenter::cornerRadiusFor(bool liquidGlass)
{
    return Backdrop::cardCornerRadius(liquidGlass);
}

double MiniPlayerPresenter::borderWidth() const
{
    return Backdrop::cardBorderWidth;
}

bool MiniPlayerPresenter::liquidGlass() const
{
    return Palette::usesLiquidGlass(m_look, m_systemHasLiquidGlass);
}

QColor MiniPlayerPresenter::border() const
{
    return Backdrop::cardBorder(m_look, liquidGlass());
}

QColor MiniPlayerPresenter::coverOutline() const
{
    return Palette::themeEdge(m_look);
}

QColor MiniPlayerPresenter::ink() const
{
    return Palette::themeInk(m_look);
}

QVariantList MiniPlayerPresenter::covers(double side) const
{
    QVariantList covers;
    const QList<Station>& stations = m_lineup.stations();
    for (int i = 0; i < int(stations.size()); ++i) {
        // Stations out of reach are skipped, so indexes can have gaps; entries stay in station
        // order.
        if (const std::optional<double> shift = coverShift(m_dial.dialOffset(i, 0), side)) {
            covers.append(QVariantMap{{QStringLiteral("index"), i},
                                      {QStringLiteral("id"), stations[i].id},
                                      {QStringLiteral("x"), *shift}});
        }
    }
    return covers;
}
