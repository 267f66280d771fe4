/*
 * Turns the lineup, tuner, dial position and cover state into tile layouts for the view. Each
 * watched change calls follow, which re-lays out at once while shown, or else sets a single
 * catch-up timer. relayout asks FullScreenDialLayout for the tiles, adds each tile's art opacity
 * and pushes both into the tile model. Clicks move the dial or swap covers.
 */
#include "FullScreenDialPresenter.h"

#include "FullScreenCoverSwap.h"
#include "FullScreenLook.h"
#include "FullScreenState.h"

#include "radio/DialMotion.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/Tuner.h"

#include <algorithm>
#include <utility>

FullScreenDialPresenter::FullScreenDialPresenter(const Lineup& lineup, const Tuner& tuner, DialMotion& dial,
                                                 const StationArt& art, FullScreenState& state,
                                                 FullScreenCoverSwap& swap, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_tuner(tuner)
    , m_dial(dial)
    , m_art(art)
    , m_state(state)
    , m_swap(swap)
    , m_model(new FullScreenTileModel(this))
{
    connect(&m_dial, &DialMotion::posChanged, this, &FullScreenDialPresenter::follow);
    for (auto signal : {&Lineup::stationsChanged, &Lineup::focusedChanged})
        connect(&m_lineup, signal, this, &FullScreenDialPresenter::follow);
    for (auto signal : {&Tuner::isOnChanged, &Tuner::statusChanged, &Tuner::isPreviewingChanged,
                        &Tuner::tunedIDChanged})
        connect(&m_tuner, signal, this, &FullScreenDialPresenter::follow);
    for (auto signal : {&StationArt::previewArtworkChanged, &StationArt::nowArtworkChanged})
        connect(&m_art, signal, this, &FullScreenDialPresenter::follow);
    connect(&m_state, &FullScreenState::coversSwappedChanged, this, &FullScreenDialPresenter::follow);
}

FullScreenDialPresenter::~FullScreenDialPresenter()
{
    Scheduler::shared().cancel(m_catchUp);
}

void FullScreenDialPresenter::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Hiding, or showing with no catch-up pending, changes nothing else; a pending catch-up is
    // cancelled and done now.
    if (!shown || m_catchUp == 0)
        return;
    Scheduler::shared().cancel(std::exchange(m_catchUp, 0));
    relayout();
}

void FullScreenDialPresenter::follow()
{
    if (m_shown) {
        relayout();
        return;
    }
    // One pending catch-up gathers every change made during its second.
    if (m_catchUp != 0)
        return;
    m_catchUp = Scheduler::shared().after(closedCatchUpSeconds, this, [this] {
        m_catchUp = 0;
        relayout();
    });
}

void FullScreenDialPresenter::setK(double k)
{
    if (m_k == k)
        return;
    m_k = k;
    Q_EMIT kChanged();
    relayout();
}

void FullScreenDialPresenter::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    relayout();
}

void FullScreenDialPresenter::relayout()
{
    // The area is the view's width by 360 × k, so at k=0 the layout yields no tiles.
    m_tiles = FullScreenDialLayout::tiles(
        m_lineup.stations(), [this](int i) { return m_dial.dialOffset(i, 0); }, m_k, QSizeF(m_width, height()));
    QList<double> art;
    for (const FullScreenDialLayout::Tile& tile : m_tiles)
        art.append(artOpacity(tile));
    m_model->update(m_tiles, art);
    Q_EMIT tilesChanged();
}

QColor FullScreenDialPresenter::ink()
{
    return fullScreenInk().color();
}

QImage FullScreenDialPresenter::songArt() const
{
    // While tuning, no art shows, so the overlay and the click both stay off.
    return m_tuner.isTuning() ? QImage() : fullScreenSongArt(m_lineup, m_tuner, m_art);
}

double FullScreenDialPresenter::artOpacity(const FullScreenDialLayout::Tile& tile) const
{
    // Only the focused station's tile gets the overlay, and only when song art exists.
    if (tile.index != m_lineup.focused() || songArt().isNull())
        return 0;
    return FullScreenDialLayout::artOverlayOpacity(tile.h, m_state.coversSwapped());
}

void FullScreenDialPresenter::clickTile(int index)
{
    const auto tile = std::find_if(m_tiles.cbegin(), m_tiles.cend(),
                                   [index](const FullScreenDialLayout::Tile& t) { return t.index == index; });
    if (tile == m_tiles.cend())
        return;
    // A click on a side tile turns the dial to that station instead of swapping.
    if (!tile->isMiddle) {
        m_dial.moveDial(index);
        return;
    }
    if (m_tuner.isTuning() || fullScreenSongArt(m_lineup, m_tuner, m_art).isNull())
        return;
    m_swap.click();
}
