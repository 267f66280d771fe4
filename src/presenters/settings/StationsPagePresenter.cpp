#include "StationsPagePresenter.h"

#include "ManagedStationRow.h"

#include "look/Appearance.h"
#include "radio/Radio.h"

#include <algorithm>

StationsPagePresenter::StationsPagePresenter(Radio& radio, Appearance& appearance, AlbumArt& art, QObject* parent)
    : QObject(parent)
    , m_radio(radio)
    , m_appearance(appearance)
    , m_stations(radio, appearance)
    , m_addList(radio, art)
{
    connect(&radio, &Radio::playlistFilterChanged, this, &StationsPagePresenter::filterChanged);
    connect(&radio, &Radio::shuffleChanged, this, &StationsPagePresenter::shuffleChanged);
    connect(&appearance, &Appearance::coverStyleChanged, this, &StationsPagePresenter::coverSegmentChanged);
}

bool StationsPagePresenter::shuffle() const
{
    return m_radio.shuffle();
}

void StationsPagePresenter::setShuffle(bool on)
{
    if (on != m_radio.shuffle())
        m_radio.setShuffle(on);
}

int StationsPagePresenter::coverSegment() const
{
    switch (m_appearance.coverStyle()) {
    case CoverStyle::Mosaic:
        return 0;
    case CoverStyle::AppleMusic:
        return 1;
    case CoverStyle::Custom:
        break;
    }
    return -1;
}

void StationsPagePresenter::chooseCoverSegment(int segment)
{
    if (segment != 0 && segment != 1)
        return;
    m_appearance.setCoverStyle(segment == 0 ? CoverStyle::Mosaic : CoverStyle::AppleMusic);
    m_radio.fetchMusicCovers();
}

void StationsPagePresenter::removeStation(const QString& id)
{
    // Only a station on the dial: toggling any other id would add it.
    if (m_radio.selectedIDs().contains(id))
        m_radio.toggleStation(id);
}

void StationsPagePresenter::removeRows(const QList<int>& rows)
{
    QList<int> offsets;
    for (const int row : rows) {
        if (row >= 1 && row <= m_stations.stationCount() && !offsets.contains(row - 1))
            offsets.append(row - 1);
    }
    if (!offsets.isEmpty())
        m_radio.removeStations(offsets);
}

void StationsPagePresenter::removeSelected()
{
    const QList<int> rows = m_stations.selectedRows();
    m_stations.clearSelection();
    removeRows(rows);
}

void StationsPagePresenter::dragOver(int row, double fraction)
{
    m_stations.dragOver(row, fraction);
}

bool StationsPagePresenter::drop(int draggedRow)
{
    const int before = m_stations.dropBefore();
    m_stations.endDrag();
    m_stations.clearSelection();
    return before >= 1 && dropRow(draggedRow, before);
}

void StationsPagePresenter::cancelDrag()
{
    m_stations.endDrag();
}

bool StationsPagePresenter::dropRow(int draggedRow, int dropBeforeRow)
{
    const std::optional<StationMove> move = StationMove::fromDrop(draggedRow, dropBeforeRow, m_stations.stationCount());
    if (!move)
        return false;
    m_radio.moveStations(move->sources, move->destination);
    return true;
}

QString StationsPagePresenter::filter() const
{
    return m_radio.playlistFilter();
}

void StationsPagePresenter::setFilter(const QString& filter)
{
    if (filter != m_radio.playlistFilter())
        m_radio.setPlaylistFilter(filter);
}

bool StationsPagePresenter::searching() const
{
    return !addListQuery(m_radio.playlistFilter()).isEmpty();
}

void StationsPagePresenter::setKind(int kind)
{
    if (kind != 0 && kind != 1)
        return;
    if (kind == this->kind())
        return;
    m_addList.setKind(kind == 0 ? AddListKind::Playlists : AddListKind::Albums);
    Q_EMIT kindChanged();
}

void StationsPagePresenter::addStation(const QString& id)
{
    // Only one not on the dial: a second click must not take it off again.
    if (!m_radio.selectedIDs().contains(id))
        m_radio.toggleStation(id);
}
