/*
 * Turns the Stations page's actions into calls on StationList, Lineup and the player options,
 * keeping no state beyond the two models it owns. Row numbers from the view count the title row as
 * 0, so removal maps list row n to station offset n-1 after dropping out-of-range and repeated
 * rows. Dragging goes through the station model: dragOver sets its drop target, and drop reads
 * that target, clears it and the selection, then hands the move to StationMove. Signals from the
 * radio and the player options are forwarded as the page's own change signals.
 */
#include "StationsPagePresenter.h"

#include "ManagedStationRow.h"

#include "look/Appearance.h"
#include "radio/Lineup.h"
#include "radio/StationArt.h"
#include "radio/StationList.h"

#include <algorithm>

StationsPagePresenter::StationsPagePresenter(Lineup& lineup, StationList& stationList, StationArt& stationArt,
                                             Appearance& appearance, AlbumArt& art, QObject* parent)
    : QObject(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
    , m_stationArt(stationArt)
    , m_appearance(appearance)
    , m_stations(lineup, stationList, appearance)
    , m_addList(stationList, art)
{
    connect(&m_stationList, &StationList::playlistFilterChanged, this, &StationsPagePresenter::filterChanged);
    connect(&m_lineup, &Lineup::shuffleChanged, this, &StationsPagePresenter::shuffleChanged);
    connect(&appearance.player(), &PlayerOptions::coverStyleChanged, this, &StationsPagePresenter::coverSegmentChanged);
}

bool StationsPagePresenter::shuffle() const
{
    return m_lineup.shuffle();
}

void StationsPagePresenter::setShuffle(bool on)
{
    // The lineup is written only when the value really changes.
    if (on != m_lineup.shuffle())
        m_lineup.setShuffle(on);
}

int StationsPagePresenter::coverSegment() const
{
    // The custom style maps to -1, which leaves both segments unselected.
    switch (m_appearance.player().coverStyle()) {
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
    // Only the two picker segments are accepted, so the custom style can never be chosen here.
    if (segment != 0 && segment != 1)
        return;
    m_appearance.player().setCoverStyle(segment == 0 ? CoverStyle::Mosaic : CoverStyle::AppleMusic);
    // Runs after the style is set, so the fetch sees the new default.
    m_stationArt.fetchMusicCovers();
}

void StationsPagePresenter::removeStation(const QString& id)
{
    // Only a station on the dial: toggling any other id would add it.
    if (m_stationList.selectedIDs().contains(id))
        m_stationList.toggleStation(id);
}

void StationsPagePresenter::removeRows(const QList<int>& rows)
{
    QList<int> offsets;
    for (const int row : rows) {
        // Worked: rows {0, 2, 2, 9} with 5 stations give offsets {1}; the title, the repeat and
        // the out-of-range row are left out.
        if (row >= 1 && row <= m_stations.stationCount() && !offsets.contains(row - 1))
            offsets.append(row - 1);
    }
    if (!offsets.isEmpty())
        m_stationList.removeStations(offsets);
}

void StationsPagePresenter::removeSelected()
{
    // Rows are read before the selection is cleared, since selectedRows is derived from it.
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
    // A target of -1, with no drag over the list, moves nothing.
    return before >= 1 && dropRow(draggedRow, before);
}

void StationsPagePresenter::cancelDrag()
{
    m_stations.endDrag();
}

bool StationsPagePresenter::dropRow(int draggedRow, int dropBeforeRow)
{
    const std::optional<StationMove> move = StationMove::fromDrop(draggedRow, dropBeforeRow, m_stations.stationCount());
    // An empty move means the drop changes nothing, and the list is left as it was.
    if (!move)
        return false;
    m_stationList.moveStations(move->sources, move->destination);
    return true;
}

QString StationsPagePresenter::filter() const
{
    return m_stationList.playlistFilter();
}

void StationsPagePresenter::setFilter(const QString& filter)
{
    if (filter != m_stationList.playlistFilter())
        m_stationList.setPlaylistFilter(filter);
}

bool StationsPagePresenter::searching() const
{
    // Derived from the filter the radio holds, so it is notified by filterChanged.
    return !addListQuery(m_stationList.playlistFilter()).isEmpty();
}

void StationsPagePresenter::setKind(int kind)
{
    // Values other than 0 and 1 are ignored, and so is the kind already shown.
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
    if (!m_stationList.selectedIDs().contains(id))
        m_stationList.toggleStation(id);
}
