#include "FullScreenDialPresenter.h"

#include "FullScreenCoverSwap.h"
#include "FullScreenLook.h"
#include "FullScreenState.h"

#include "radio/Radio.h"

#include <algorithm>

FullScreenDialPresenter::FullScreenDialPresenter(Radio& radio, FullScreenState& state, FullScreenCoverSwap& swap,
                                                 QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_state(state)
    , m_swap(swap)
    , m_model(new FullScreenTileModel(this))
{
    for (auto signal : {&Radio::posChanged, &Radio::stationsChanged, &Radio::focusedChanged, &Radio::isOnChanged,
                        &Radio::statusChanged, &Radio::previewArtworkChanged, &Radio::nowArtworkChanged,
                        &Radio::isPreviewingChanged, &Radio::tunedIDChanged})
        connect(&m_radio, signal, this, &FullScreenDialPresenter::relayout);
    connect(&m_state, &FullScreenState::coversSwappedChanged, this, &FullScreenDialPresenter::relayout);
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
    m_tiles = FullScreenDialLayout::tiles(
        m_radio.stations(), [this](int i) { return m_radio.dialOffset(i, 0); }, m_k, QSizeF(m_width, height()));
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
    return m_radio.isTuning() ? QImage() : fullScreenSongArt(m_radio);
}

double FullScreenDialPresenter::artOpacity(const FullScreenDialLayout::Tile& tile) const
{
    if (tile.index != m_radio.focused() || songArt().isNull())
        return 0;
    return FullScreenDialLayout::artOverlayOpacity(tile.h, m_state.coversSwapped());
}

void FullScreenDialPresenter::clickTile(int index)
{
    const auto tile = std::find_if(m_tiles.cbegin(), m_tiles.cend(),
                                   [index](const FullScreenDialLayout::Tile& t) { return t.index == index; });
    if (tile == m_tiles.cend())
        return;
    if (!tile->isMiddle) {
        m_radio.moveDial(index);
        return;
    }
    if (m_radio.isTuning() || fullScreenSongArt(m_radio).isNull())
        return;
    m_swap.click();
}
