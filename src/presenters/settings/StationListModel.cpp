/*
 * Presents the dial's stations as a list model behind a title row at index 0, so list row n is
 * station m_rows[n-1] and station positions are shifted by one throughout. sync rebuilds the rows
 * from StationList whenever the radio, the library, the lineup or the cover style signals. A
 * change in the sequence of station ids resets the model, while same-id changes update rows in
 * place. Selection is kept as station ids and the drop target as a list row, both repainted
 * through dataChanged on the rows they touch. Thumbnails are built on read into a
 * most-recent-first cache, and rows read while a cover was decoding are refreshed when
 * DecodedCovers reports an arrival.
 */
#include "StationListModel.h"

#include "ManagedStationRow.h"

#include "look/Appearance.h"
#include "radio/DecodedCovers.h"
#include "radio/Lineup.h"
#include "radio/MusicCatalog.h"
#include "radio/StationList.h"

#include <QHash>

#include <algorithm>
#include <utility>

StationListModel::StationListModel(const Lineup& lineup, const StationList& stationList, Appearance& appearance,
                                   QObject* parent)
    : QAbstractListModel(parent)
    , m_lineup(lineup)
    , m_stationList(stationList)
    , m_appearance(appearance)
    , m_title(ManagedStationRow::sectionTitle(stationList.dials(), stationList.dialID()))
    , m_rows(currentRows({}))
{
    // Any change to the chosen stations, the dials or the current dial triggers a full comparison
    // in sync.
    for (auto changed : {&StationList::selectedIDsChanged, &StationList::dialsChanged, &StationList::dialIDChanged})
        connect(&m_stationList, changed, this, &StationListModel::sync);
    for (auto changed : {&MusicCatalog::allPlaylistsChanged, &MusicCatalog::allAlbumsChanged})
        connect(&m_stationList.library(), changed, this, &StationListModel::sync);
    connect(&m_lineup, &Lineup::stationsChanged, this, &StationListModel::sync);
    connect(&appearance.player(), &PlayerOptions::coverStyleChanged, this, &StationListModel::sync);
    // One arrival refreshes every awaited row; the set is emptied first so a row still not decoded
    // registers itself again on its next read.
    connect(&DecodedCovers::shared(), &DecodedCovers::arrived, this, [this] {
        for (const QString& id : std::exchange(m_thumbnailsAwaited, {})) {
            const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(), [&id](const Row& r) { return r.id == id; });
            if (row != m_rows.cend()) {
                // The +1 skips the title row; awaited ids whose station has left the list are
                // simply dropped.
                const QModelIndex at = index(int(row - m_rows.cbegin()) + 1);
                Q_EMIT dataChanged(at, at, {ThumbnailRole});
            }
        }
    });
}

int StationListModel::rowCount(const QModelIndex& parent) const
{
    // One more than the station count for the title row; a valid parent asks for children, which
    // this flat list never has.
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

QVariant StationListModel::data(const QModelIndex& index, int role) const
{
    // The bound is > rather than >= because of the title row: the last valid row number equals the
    // station count.
    if (!index.isValid() || index.row() > m_rows.size())
        return {};
    if (index.row() == 0) {
        // The title row: its text, and empty values for what a station row shows.
        switch (role) {
        // The title row answers every station role with a value of the same type, so delegates
        // bound to those roles get a string, bool or image rather than nothing.
        case TitleRole:
            return true;
        case Qt::DisplayRole:
        case NameRole:
            return m_title;
        case AlbumRole:
        case SelectedRole:
        case DropAboveRole:
        case DropBelowRole:
            return false;
        case ThumbnailRole:
            return QImage();
        case StationIdRole:
        case DetailsRole:
        case InitialsRole:
            return QString();
        default:
            return {};
        }
    }
    const Row& row = m_rows.at(index.row() - 1);
    switch (role) {
    case TitleRole:
        return false;
    case StationIdRole:
        return row.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DetailsRole:
        return row.details;
    case AlbumRole:
        return row.album;
    case InitialsRole:
        return row.initials;
    case ThumbnailRole:
        return thumbnail(row);
    case SelectedRole:
        return m_selected.contains(row.id);
    case DropAboveRole:
        // m_dropBefore is already a list row, so it compares with index.row() directly.
        return m_dropBefore == index.row();
    case DropBelowRole:
        // Only the last station draws the line below itself, when the target is one past it: with
        // 5 stations, dropBefore 6 lights DropBelowRole on row 5.
        return m_dropBefore == stationCount() + 1 && index.row() == stationCount();
    default:
        return {};
    }
}

QHash<int, QByteArray> StationListModel::roleNames() const
{
    return {{TitleRole, "isTitle"},   {StationIdRole, "stationId"}, {NameRole, "name"},
            {DetailsRole, "details"}, {AlbumRole, "isAlbum"},      {InitialsRole, "initials"},
            {ThumbnailRole, "thumbnail"}, {SelectedRole, "selected"}, {DropAboveRole, "dropAbove"},
            {DropBelowRole, "dropBelow"}};
}

void StationListModel::select(int row, bool toggle)
{
    // The title row and rows past the last station are ignored.
    if (row < 1 || row > stationCount())
        return;
    const QString& id = m_rows.at(row - 1).id;
    // Without toggle the selection becomes just this id; with it, removeOne drops a present id,
    // and an absent one is appended.
    if (!toggle)
        m_selected = {id};
    else if (!m_selected.removeOne(id))
        m_selected.append(id);
    // Every station row is told, since a plain click can deselect any of them.
    rowsChanged(1, stationCount(), {SelectedRole});
}

void StationListModel::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    rowsChanged(1, stationCount(), {SelectedRole});
}

QList<int> StationListModel::selectedRows() const
{
    QList<int> rows;
    // The result follows list order, not click order, and i + 1 maps back to list rows.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_selected.contains(m_rows.at(i).id))
            rows.append(i + 1);
    }
    return rows;
}

void StationListModel::dragOver(int row, double fraction)
{
    if (row < 0 || row > stationCount())
        return;
    // Worked: over row 3 at fraction 0.3 the target is 3, at 0.7 it is 4; over the last of 5
    // stations in its lower half it is 6, after the last.
    if (row == 0)
        setDropBefore(1);
    else
        setDropBefore(fraction < 0.5 ? row : row + 1);
}

void StationListModel::endDrag()
{
    setDropBefore(-1);
}

void StationListModel::setDropBefore(int row)
{
    if (row == m_dropBefore)
        return;
    const int before = m_dropBefore;
    m_dropBefore = row;
    // The rows that drew the line and those that draw it now (the last one draws
    // it below itself).
    for (const int changed : {before, row}) {
        // min with stationCount maps the after-the-last target (count + 1) onto the last row,
        // which draws it below itself; -1 and 0 repaint nothing.
        if (changed >= 1)
            rowsChanged(std::min(changed, stationCount()), std::min(changed, stationCount()),
                        {DropAboveRole, DropBelowRole});
    }
    Q_EMIT dropBeforeChanged();
}

void StationListModel::rowsChanged(int from, int to, const QList<int>& roles)
{
    // from must be at least 1, so an empty list (to is 0) emits nothing.
    if (from <= to && from >= 1)
        Q_EMIT dataChanged(index(from), index(to), roles);
}

QList<StationListModel::Row> StationListModel::currentRows(const QList<Row>& before) const
{
    QList<Row> rows;
    for (const Station& station : m_stationList.selectedStations()) {
        // A name's initials are taken letter by letter: kept from the row before
        // while the station and its name stay, as they mostly do from one sync to the next.
        const qsizetype i = rows.size();
        // Rows are matched by position only, so an insertion shifts later rows out of reuse and
        // they recompute their initials.
        const bool sameName = i < before.size() && before.at(i).id == station.id && before.at(i).name == station.name;
        rows.append({station.id,
                     station.name,
                     ManagedStationRow::details(station, m_stationList.library().songCount(station.id), m_stationList.library().albumInfo(station.id)),
                     station.id.startsWith(QLatin1String("album:")),
                     sameName ? before.at(i).initials : stationInitials(station.name),
                     station.autoCover,
                     station.ownCover(station.effectiveCoverStyle(m_appearance.player().coverStyle()))});
    }
    return rows;
}

void StationListModel::sync()
{
    const QString title = ManagedStationRow::sectionTitle(m_stationList.dials(), m_stationList.dialID());
    if (title != m_title) {
        m_title = title;
        // With no roles listed, views treat every role of the title row as changed.
        Q_EMIT dataChanged(index(0), index(0));
    }
    // m_rows is lent as before so rows whose station and name stayed keep their initials.
    QList<Row> wanted = currentRows(m_rows);
    const auto sameStations = [&] {
        if (wanted.size() != m_rows.size())
            return false;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (wanted.at(i).id != m_rows.at(i).id)
                return false;
        }
        return true;
    };
    // Only the id sequence decides between a reset and in-place updates.
    if (!sameStations()) {
        const int countBefore = stationCount();
        beginResetModel();
        // The old rows are kept for dropThumbnails, which compares old and new pictures by id.
        const QList<Row> before = std::exchange(m_rows, std::move(wanted));
        dropThumbnails(before);
        // Selected ids whose station left the dial are dropped, so the selection never names a row
        // that is gone.
        m_selected.removeIf([this](const QString& id) {
            return std::none_of(m_rows.cbegin(), m_rows.cend(), [&id](const Row& row) { return row.id == id; });
        });
        endResetModel();
        if (stationCount() != countBefore)
            Q_EMIT stationCountChanged();
        return;
    }
    for (int i = 0; i < wanted.size(); ++i) {
        if (wanted.at(i) != m_rows.at(i)) {
            // A changed picture evicts its cached thumbnail so the next read rebuilds it; changes
            // to other fields keep it.
            if (!wanted.at(i).sameThumbnail(m_rows.at(i)))
                m_thumbnails.removeIf([&](const auto& kept) { return kept.first == wanted.at(i).id; });
            m_rows[i] = wanted.at(i);
            Q_EMIT dataChanged(index(i + 1), index(i + 1));
        }
    }
}

QImage StationListModel::thumbnail(const Row& row) const
{
    // A cache hit moves to the front, so the least recently read entry is always last.
    const auto kept = std::find_if(m_thumbnails.begin(), m_thumbnails.end(),
                                   [&](const auto& thumbnail) { return thumbnail.first == row.id; });
    if (kept != m_thumbnails.end()) {
        const QImage image = kept->second;
        m_thumbnails.erase(kept);
        m_thumbnails.prepend({row.id, image});
        return image;
    }
    const QImage image = ManagedStationRow::thumbnail(row.mosaic, row.ownCover);
    // Being decoded: read again when it arrives.
    if (image.isNull() && (!row.mosaic.isNull() || !row.ownCover.isNull())) {
        m_thumbnailsAwaited.insert(row.id);
        return image;
    }
    m_thumbnails.prepend({row.id, image});
    // A prepend adds one entry, so removing a single last entry keeps the cap; a hit moves an
    // entry without growing the list.
    if (m_thumbnails.size() > thumbnailsKeptAtMost)
        m_thumbnails.removeLast();
    return image;
}

void StationListModel::dropThumbnails(const QList<Row>& before)
{
    QHash<QString, const Row*> now;
    for (const Row& row : m_rows)
        now.insert(row.id, &row);
    QHash<QString, const Row*> was;
    for (const Row& row : before)
        was.insert(row.id, &row);
    // An entry survives only if its station is in both the old and the new rows with the same
    // picture.
    m_thumbnails.removeIf([&](const auto& kept) {
        const Row* current = now.value(kept.first);
        const Row* earlier = was.value(kept.first);
        return !current || !earlier || !current->sameThumbnail(*earlier);
    });
}

QStringList StationListModel::thumbnailsKept() const
{
    QStringList ids;
    for (const auto& kept : m_thumbnails)
        ids.append(kept.first);
    return ids;
}
